/*
 * Opens a scalable font through FreeType and turns its outlines into one-bit glyph pictures for a
 * Typeface. A caller picks a size with sizeFor, passes it to measure, which also sets that pixel
 * size on the shared face, and then calls draw with the resulting metrics. Drawing must follow the
 * matching measure, because load renders at whatever size the face was last given and leaves its
 * result in the face's one glyph slot.
 */
#include "platform/gdi/text/truetype_file.h"

#include <freetype/freetype.h>

#include <algorithm>

namespace win16::gdi {
namespace {

constexpr int kDefaultSize = 16;
constexpr int kFirstCode = ' ', kLastCode = 255, kFirstSpecialCode = 127;

// The codes from 127 to 159, where the Windows character set departs from Latin-1. The unused ones are blanks.
constexpr std::u16string_view kSpecialCharacters = u" € ‚ƒ„…†‡ˆ‰Š‹Œ Ž  ‘’“”•–—˜™š›œ žŸ";
static_assert(kSpecialCharacters.size() == 33);

// A code below 127 wraps to a huge unsigned number, so one comparison rejects both sides of the
// range. Code 128 gives index 1, the euro sign; 65 and 233 pass through unchanged.
FT_ULong UnicodeOf(int code) {
  const auto special = static_cast<size_t>(code - kFirstSpecialCode);
  return special < kSpecialCharacters.size() ? kSpecialCharacters[special] : code;
}

// Rounds to the nearest whole pixel: 95 sixty-fourths give 1, 96 give 2.
int Pixels(FT_Pos sixtyFourths) { return static_cast<int>((sixtyFourths + 32) / 64); }

FT_Library Library() {
  static const FT_Library library = [] {
    FT_Library started = nullptr;
    FT_Init_FreeType(&started);
    return started;
  }();
  return library;
}

// What sticks out of the cell at the top or bottom, or out of the glyph's width, is cut off.
void AppendPicture(const FT_GlyphSlotRec& slot, const Glyph& glyph, Typeface& typeface) {
  const int height = typeface.metrics.tmHeight;
  // The new bytes are zero, so only inked pixels need setting below.
  typeface.bits.resize(glyph.offset + static_cast<size_t>(glyph.columns()) * height);
  const RECT cell{0, 0, glyph.width, height};
  const FT_Bitmap& bitmap = slot.bitmap;
  for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
    for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
      // bitmap_top counts upwards from the baseline: with an ascent of 12 and a top of 9, the
      // first bitmap row lands in cell row 3.
      const POINT at{slot.bitmap_left - glyph.left + column, typeface.metrics.tmAscent - slot.bitmap_top + row};
      if (!cell.contains(at) || !(bitmap.buffer[row * bitmap.pitch + column / 8] & 0x80 >> column % 8)) continue;
      // In a cell 16 high, pixel (9, 3) is in byte 1 * 16 + 3 = 19 of the picture, under mask
      // 0x40.
      typeface.bits[glyph.offset + at.x / 8 * height + at.y] |= 0x80 >> at.x % 8;
    }
  }
}

}  // namespace

void TrueTypeFile::Close::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

TrueTypeFile::TrueTypeFile(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0) return;
  face_.reset(face);
  // Without an outline there is no em size to divide by in scaled, so the face is closed again and
  // the object tests false.
  if (!FT_IS_SCALABLE(face)) face_.reset();
}

// Rounds up, and takes the descender's size without its sign: 1854 units of 2048 at size 14 are
// 12.67 pixels, hence 13.
int TrueTypeFile::scaled(int units, int size) const {
  return (std::abs(units) * size + face_->units_per_EM - 1) / face_->units_per_EM;
}

bool TrueTypeFile::load(int code, int flags) {
  return FT_Load_Char(face_.get(), UnicodeOf(code), FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP | flags) == 0;
}

// A positive height is that of the whole cell, a negative one that of the characters alone. With
// an ascender of 1854, a descender of -434 and an em of 2048, height 16 gives size 14, whose 13 +
// 3 rows just fit; 15 would need 14 + 4.
int TrueTypeFile::sizeFor(int height) const {
  if (height == 0) return kDefaultSize;
  if (height < 0) return -std::max(height, -kMaxSize);
  int size = std::min(height, kMaxSize);
  while (size > 1 && scaled(face_->ascender, size) + scaled(face_->descender, size) > height) --size;
  return size;
}

TEXTMETRIC TrueTypeFile::measure(int size) {
  FT_Set_Pixel_Sizes(face_.get(), 0, size);
  const auto advance = [this](char letter) {
    return load(letter, 0) ? std::max(1, Pixels(face_->glyph->advance.x)) : 1;
  };
  TEXTMETRIC metrics{.tmAscent = scaled(face_->ascender, size), .tmDescent = scaled(face_->descender, size)};
  metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
  metrics.tmInternalLeading = metrics.tmHeight - size;
  metrics.tmAveCharWidth = advance('a');
  metrics.tmMaxCharWidth = std::max(advance('W'), advance('@'));
  metrics.tmWeight = face_->style_flags & FT_STYLE_FLAG_BOLD ? FW_BOLD : FW_NORMAL;
  metrics.tmItalic = face_->style_flags & FT_STYLE_FLAG_ITALIC;
  metrics.tmFirstChar = metrics.tmDefaultChar = metrics.tmBreakChar = kFirstCode;
  metrics.tmLastChar = kLastCode;
  metrics.tmPitchAndFamily = advance('i') == metrics.tmMaxCharWidth ? 0 : TMPF_VARIABLE_PITCH;
  return metrics;
}

void TrueTypeFile::draw(Typeface& typeface) {
  TEXTMETRIC& metrics = typeface.metrics;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    if (!load(code, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlotRec& slot = *face_->glyph;
    Glyph& glyph = typeface.glyphs[code];
    // Terminals repaint cell by cell, so at a fixed pitch no ink may stray into a neighbour's.
    glyph = metrics.tmPitchAndFamily & TMPF_VARIABLE_PITCH
                ? Glyph{Pixels(slot.advance.x), slot.bitmap_left, static_cast<int>(slot.bitmap.width)}
                : Glyph{metrics.tmAveCharWidth, 0, metrics.tmAveCharWidth};
    // Taken before AppendPicture grows the bits, which makes it the start of this picture.
    glyph.offset = typeface.bits.size();
    metrics.tmMaxCharWidth = std::max(metrics.tmMaxCharWidth, glyph.advance);
    AppendPicture(slot, glyph, typeface);
  }
  // The control codes share the space's glyph, offset included, so they add no bits.
  std::fill_n(typeface.glyphs.begin(), kFirstCode, typeface.glyphs[metrics.tmDefaultChar]);
}

}  // namespace win16::gdi
