// Box-drawing and block characters, drawn to the cell rather than taken from an outline, so that neighbours join.

#ifndef QUORIX_TOOLS_FONTS_LINE_DRAWING_H
#define QUORIX_TOOLS_FONTS_LINE_DRAWING_H

#include <optional>

#include "tools/fonts/bitmap_font.h"

namespace quorix::tools {

// Nothing for any other character.
std::optional<Picture> DrawLineCharacter(char32_t character, int width, int height);

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_LINE_DRAWING_H
