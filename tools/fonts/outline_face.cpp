#include "tools/fonts/outline_face.h"

#include <freetype/freetype.h>

#include <stdexcept>

namespace quorix::tools {
namespace {

constexpr int kUnitsPerPixel = 64;
constexpr FT_Fixed kLinearUnit = 0x10000;

FT_Library NewLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType does not start");
  return library;
}

// FreeType's bitmaps may have a blank border, which would make a glyph seem too large for its cell.
Glyph TrimmedGlyph(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& bitmap = slot.bitmap;
  Picture whole(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  int left = whole.width(), top = whole.height(), right = 0, bottom = 0;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      if (!(bitmap.buffer[y * bitmap.pitch + x / 8] & 0x80 >> x % 8)) continue;
      whole.set(x, y);
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = y + 1;
    }
  }
  // The hints round each advance their own way, and text set by a program that knows the face's widths drifts away
  // from the glyphs; the face's own width, scaled to the size, is what the font's name promises.
  const int advance = static_cast<int>((slot.linearHoriAdvance + kLinearUnit / 2) / kLinearUnit);
  if (right == 0) return {.advance = advance};
  Glyph glyph{Picture(right - left, bottom - top), slot.bitmap_left + left, slot.bitmap_top - top, advance};
  glyph.picture.overlay(whole, -left, -top);
  return glyph;
}

}  // namespace

OutlineFace::OutlineFace(const std::filesystem::path& file, int emWidth, int emHeight)
    : library_(NewLibrary(), FT_Done_FreeType) {
  if (FT_New_Face(library_.get(), file.c_str(), 0, &face_) != 0 || FT_Set_Pixel_Sizes(face_, emWidth, emHeight) != 0) {
    throw std::runtime_error("cannot read the font " + file.string());
  }
}

std::optional<Glyph> OutlineFace::render(char32_t character) const {
  const FT_UInt index = FT_Get_Char_Index(face_, character);
  if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) {
    return std::nullopt;
  }
  return TrimmedGlyph(*face_->glyph);
}

int OutlineFace::ascent() const { return static_cast<int>(face_->size->metrics.ascender / kUnitsPerPixel); }
int OutlineFace::descent() const { return static_cast<int>(-face_->size->metrics.descender / kUnitsPerPixel); }

}  // namespace quorix::tools
