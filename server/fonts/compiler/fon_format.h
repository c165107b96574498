// What the writer and the reader of compiled font files agree on. Such a file is a resource-only Windows module with
// one raster font for each row of 256 codes, and private resources that keep the X metrics and properties.

#ifndef QUORIX_SERVER_FONTS_COMPILER_FON_FORMAT_H
#define QUORIX_SERVER_FONTS_COMPILER_FON_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix::fon {

// String 0 says whose font it is: a font directory's, or the program's own.
constexpr std::string_view kFontMarker = "ORRINDALE_QUORIX_FONT";
constexpr std::string_view kInternalFontMarker = "ORRINDALE_QUORIX_INTERNAL_FONT";

// When the compiler last changed what it writes for the same source, in seconds since 1970 (UTC). A compiled file
// beside its source that is older than this, or than the source, is compiled again; move it on with every such change.
constexpr int64_t kCompilerChanged = 1798509300;

constexpr std::string_view kPropertiesMarker = "HV_PROPS";
constexpr std::string_view kEndMarker = "HV_ENDSTR";
constexpr std::string_view kIncompleteEndMarker = "HV_BADEND";

enum StringIndex {
  kMarkerString,
  kNameString,
  kPropertiesString,
  kPropertyCountString,
  kPropertyKindsString,
  kFirstPropertyString,
};
constexpr size_t kMaxStrings = 128;

// Resource types. The block has id 1, and each row the id row + 1.
constexpr int kFontBlockType = 136;
constexpr int kRowMetricsType = 137;

constexpr size_t kCopyrightSize = 60;
constexpr size_t kBlockFaceSize = 80;

// Rows of the present format keep a positive left bearing inside the glyph's cell; the two older ones do not.
enum class RowFormat : uint16_t { Oldest = 137, Older = 9696, Present = 9697 };

struct RowMetricsHeader {
  RowFormat format;
  uint16_t count;
  int16_t fontAscent, fontDescent;
};
static_assert(sizeof(RowMetricsHeader) == 8);

// The header of a Windows 2.0 raster font from dfType on. Its fields are unaligned in the file.
struct FntInfo {
  uint16_t dfType = 0;
  int16_t dfPoints = 0, dfVertRes = 0, dfHorizRes = 0, dfAscent = 0, dfInternalLeading = 0, dfExternalLeading = 0;
  uint8_t dfItalic = 0, dfUnderline = 0, dfStrikeOut = 0;
  int16_t dfWeight = 0;
  uint8_t dfCharSet = 0;
  int16_t dfPixWidth = 0, dfPixHeight = 0;
  uint8_t dfPitchAndFamily = 0;
  int16_t dfAvgWidth = 0, dfMaxWidth = 0;
  uint8_t dfFirstChar = 0, dfLastChar = 0, dfDefaultChar = 0, dfBreakChar = 0;
  uint16_t dfWidthBytes = 0;
  uint32_t dfDevice = 0, dfFace = 0, dfBitsPointer = 0, dfBitsOffset = 0;
  uint8_t lastRow = 0;  // Ours, in the format's reserved byte.

  template <class Visitor>
  constexpr void forEachField(Visitor visit) {
    const auto each = [&](auto&... fields) { (visit(fields), ...); };
    each(dfType, dfPoints, dfVertRes, dfHorizRes, dfAscent, dfInternalLeading, dfExternalLeading, dfItalic, dfUnderline,
         dfStrikeOut, dfWeight, dfCharSet, dfPixWidth, dfPixHeight, dfPitchAndFamily, dfAvgWidth, dfMaxWidth,
         dfFirstChar, dfLastChar, dfDefaultChar, dfBreakChar, dfWidthBytes, dfDevice, dfFace, dfBitsPointer,
         dfBitsOffset, lastRow);
  }
};

constexpr size_t kFntInfoOffset = 66;
constexpr size_t kFntInfoSize = 52;
constexpr size_t kFntHeaderSize = kFntInfoOffset + kFntInfoSize;
static_assert([] {
  size_t size = 0;
  FntInfo{}.forEachField([&size](auto& field) { size += sizeof(field); });
  return size == kFntInfoSize;
}());

// Row 0 goes by the face's own name, and every other row by that name and two hexadecimal digits.
inline std::string RowFaceName(std::string_view face, uint8_t row) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  return row == 0 ? std::string(face) : std::string(face) + kDigits[row >> 4] + kDigits[row & 15];
}

}  // namespace quorix::fon

#endif  // QUORIX_SERVER_FONTS_COMPILER_FON_FORMAT_H
