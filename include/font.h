// An open font as the core and the display layer see it. The font path element that opened it derives from FontRec;
// resource ids, GCs and glyph cursors share it, and it closes when the last of them lets go.

#ifndef QUORIX_INCLUDE_FONT_H
#define QUORIX_INCLUDE_FONT_H

#include <array>
#include <iterator>
#include <vector>

#include "include/wire/records.h"
#include "platform/handles.h"

namespace quorix {

using CharInfoRec = wire::CharInfo;

// All-zero metrics mark a code that the font lacks.
constexpr bool IsAbsentChar(const CharInfoRec& metrics) {
  return (metrics.leftSideBearing | metrics.rightSideBearing | metrics.characterWidth | metrics.ascent |
          metrics.descent) == 0;
}

struct FontInfoRec {
  uint8_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
  wire::Char2B defaultCh{};
  uint8_t drawDirection = 0;
  bool glyphsStartAtOrigin = false;                // A compiled glyph's bitmap includes its positive left bearing.
  std::array<std::vector<CharInfoRec>, 256> rows;  // By column - firstCol; empty for a row that the font lacks.
  CharInfoRec maxbounds{}, minbounds{};
  int16_t fontAscent = 0, fontDescent = 0;
  std::vector<wire::FontProp> props;
};

// Null for a character outside the font's rows and columns.
inline const CharInfoRec* LookupCharInfo(const FontInfoRec& info, uint8_t row, uint8_t column) {
  const size_t index = static_cast<size_t>(column - info.firstCol);
  return index < info.rows[row].size() ? &info.rows[row][index] : nullptr;
}

// False when any code within the rows and columns has no metrics, which clients learn only from this.
inline bool AllCharsExist(const FontInfoRec& info) {
  const int columns = info.lastCol - info.firstCol + 1;
  for (size_t row = info.firstRow; row <= info.lastRow; ++row) {
    if (std::ssize(info.rows[row]) != columns) return false;
    for (const CharInfoRec& metrics : info.rows[row]) {
      if (IsAbsentChar(metrics)) return false;
    }
  }
  return true;
}

struct FontRec {
  virtual ~FontRec() = default;

  // The Windows font that draws one row of 256 codes, or none. Every get is paired with a release.
  virtual win16::HFONT get_row_font(uint8_t row) = 0;
  virtual void release_row_font(uint8_t row) = 0;

  FontInfoRec info;
  win16::HFONT hfont;  // The whole-font handle, which is row 0's as well. The derived record owns it.
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_FONT_H
