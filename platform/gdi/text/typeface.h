// One face at one size, ready to draw, and the two places such faces come from.

#ifndef QUORIX_PLATFORM_GDI_TEXT_TYPEFACE_H
#define QUORIX_PLATFORM_GDI_TEXT_TYPEFACE_H

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gdi/core/object_table.h"

namespace win16::gdi {

// The picture is a row of columns from `offset` in the face's bits. A column is one byte for each row of the cell,
// top down, and the byte's top bit is the leftmost of its eight pixels.
struct Glyph {
  int advance = 0;
  int left = 0;  // Of the picture, from the cell's left edge.
  int width = 0;
  size_t offset = 0;

  int columns() const { return (width + 7) / 8; }
};

struct Typeface {
  std::string name;
  TEXTMETRIC metrics;
  std::array<Glyph, 256> glyphs;
  std::vector<uint8_t> bits;
};

// Null unless `resource` is a sound raster font of version 2 or 3.
std::shared_ptr<const Typeface> ReadRasterFont(Bytes resource);

// The installed font that comes nearest. It has no glyphs when the font files are missing.
std::shared_ptr<const Typeface> InstalledTypeface(const LOGFONT& wanted);

// The typeface that a font maps to.
const Typeface& TypefaceOf(Font& font);

// How badly a font of the wanted face fits, to be compared in order: height, average width, weight, slant.
std::array<int64_t, 4> Misfit(const LOGFONT& wanted, const TEXTMETRIC& offered);
bool SameFace(std::string_view a, std::string_view b);

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_TEXT_TYPEFACE_H
