// Reads fonts in the Portable Compiled Format, in any bit order, byte order and padding.
// Any bytes are safe to pass: every offset and size is checked against its table and the file.
// The glyph offsets must fit in a block of 64 KB, so a file with more than 16383 glyphs is refused, and has no name.

#ifndef QUORIX_SERVER_FONTS_COMPILER_PCF_READER_H
#define QUORIX_SERVER_FONTS_COMPILER_PCF_READER_H

#include <optional>
#include <string>

#include "include/basics.h"
#include "server/fonts/compiler/compile_record.h"

namespace quorix {

std::optional<FontCompileRec> ReadPcfFont(Bytes file);

// The FONT property alone; nothing for a file that would be refused for its number of glyphs.
std::optional<std::string> ReadPcfFontName(Bytes file);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_PCF_READER_H
