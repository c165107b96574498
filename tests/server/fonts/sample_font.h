// One small font with every awkward kind of glyph, written out as BDF and as PCF without the code under test.

#ifndef QUORIX_TESTS_SERVER_FONTS_SAMPLE_FONT_H
#define QUORIX_TESTS_SERVER_FONTS_SAMPLE_FONT_H

#include <string>
#include <vector>

#include "include/basics.h"
#include "include/font.h"

namespace quorix::test {

struct SampleGlyph {
  int code;
  int advance, left, descent;
  std::vector<std::string> rows;  // '#' is ink.

  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int height() const { return static_cast<int>(rows.size()); }
  CharInfoRec metrics() const;
  // Most significant bit first, with each row padded to a byte.
  std::vector<uint8_t> bitmap() const;
};

struct SampleFont {
  std::string name = "-abc-fixed-medium-r-normal--8-80-75-75-p-50-iso8859-1";
  std::string encoding = "1";
  std::string moreProperties;  // BDF lines.
  std::vector<SampleGlyph> glyphs;
};

constexpr int kSampleAscent = 6, kSampleDescent = 2;

// Both bearings, a blank in the last column, gaps, and the rows 0, 0x21 and 0xFF.
SampleFont AwkwardFont();

std::string AsBdf(const SampleFont& font);

struct PcfLayout {
  bool highByteFirst = true, highBitFirst = true;
  int padIndex = 0, unitIndex = 0;
  bool compressedMetrics = false;
};
std::vector<uint8_t> AsPcf(const SampleFont& font, const PcfLayout& layout);

}  // namespace quorix::test

#endif  // QUORIX_TESTS_SERVER_FONTS_SAMPLE_FONT_H
