// Makes the cursor font from the pictures in resources/cursor_shapes.txt.

#ifndef QUORIX_TOOLS_FONTS_CURSOR_FONT_H
#define QUORIX_TOOLS_FONTS_CURSOR_FONT_H

#include <string_view>

#include "tools/fonts/bitmap_font.h"

namespace quorix::tools {

// Throws std::runtime_error, naming the line, when the text is not as that file describes.
BitmapFont MakeCursorFont(std::string_view shapes);

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_CURSOR_FONT_H
