// A bitmap font in memory, on its way from a BDF file, a PCF file or a font server to a compiled font file.
// It holds no atoms, so it outlives server resets and serves the build tool as well.

#ifndef QUORIX_SERVER_FONTS_COMPILER_COMPILE_RECORD_H
#define QUORIX_SERVER_FONTS_COMPILER_COMPILE_RECORD_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "include/basics.h"
#include "include/font.h"
#include "server/os/memory.h"

namespace quorix {

constexpr int kCodesPerRow = 256;
// Names and strings travel behind one length byte, in files and on the wire.
constexpr size_t kMaxCountedText = 255;
// A source with more properties is refused.
constexpr size_t kMaxSourceProperties = 8183;

// A source is refused, too, when one of its lists would not fit in a block of the server's allocator.
template <class List>
bool FitsInBlock(const List& list) {
  return list.size() * sizeof(list[0]) <= kLargestBlock;
}

struct SourceProperty {
  std::string name;
  std::variant<int32_t, std::string> value;
};

struct CompiledGlyphRec {
  CharInfoRec metrics{};
  // Rows from the top, each of bytesPerRow() bytes, with the most significant bit leftmost.
  std::vector<uint8_t> bitmap;

  int width() const { return metrics.rightSideBearing - metrics.leftSideBearing; }
  int height() const { return metrics.ascent + metrics.descent; }
  size_t bytesPerRow() const { return (static_cast<size_t>(width()) + 7) / 8; }
};

// The offsets lead from the origin to the bottom left corner; y grows upward.
struct GlyphBox {
  int width = 0, height = 0, xOff = 0, yOff = 0;
};

struct FontCompileRec {
  std::string fontName;
  // As the source declares it. The compiler does not trust it to cover the glyphs.
  GlyphBox bbox;
  int16_t fontAscent = 0, fontDescent = 0;
  // As declared, whether or not it has a glyph: one without is no default at all.
  std::optional<uint16_t> defaultChar;

  std::optional<std::string> familyName, foundry;
  std::string copyright, charsetRegistry, charsetEncoding;
  int16_t weight = 0;
  bool slanted = false;
  bool characterCell = false;
  int16_t pointSize = 0;     // In tenths of a point.
  int16_t averageWidth = 0;  // In tenths of a pixel.
  int16_t resolutionX = 0, resolutionY = 0;

  std::vector<SourceProperty> props;

  int rowCount = 0;
  std::map<uint16_t, CompiledGlyphRec> glyphs;
  size_t bitmapBytes = 0;
};

// Adds a glyph with a blank bitmap. Null when its box is negative or more than a compiled file could hold.
CompiledGlyphRec* AddGlyph(FontCompileRec& rec, uint16_t code, const CharInfoRec& metrics);

// Adds a glyph whose rows lie `stride` bytes apart in `rows`; all-zero metrics mean "no such character" and add
// nothing. False as for AddGlyph, and when `rows` is too short.
bool AddGlyphFromRows(FontCompileRec& rec, uint16_t code, const CharInfoRec& metrics, Bytes rows, size_t stride);

// Sets the name and the fixed fields from the property list.
void DecodeStandardProperties(FontCompileRec& rec);

// The box that the bounds of a PCF file or a served font describe.
GlyphBox BoxOfBounds(const CharInfoRec& minbounds, const CharInfoRec& maxbounds);

int16_t DecodeWeightName(std::string_view text);
bool DecodeSlant(std::string_view text);
bool DecodeSpacing(std::string_view text);

constexpr std::string_view kSpacing = " \t\r\n\v\f";
std::string_view TrimSpacing(std::string_view text);

// The file's name without its directory, up to the first dot.
std::string_view FileStem(std::string_view path);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_COMPILE_RECORD_H
