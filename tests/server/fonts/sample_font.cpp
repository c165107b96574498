/*
 * Turns glyphs drawn as rows of text into packed bitmaps, and those into a BDF text or a PCF file.
 * Both formats take their pixels from one packing routine: BDF uses its default layout, PCF the
 * layout it is given. The PCF writer first fills one buffer per table, then emits a directory of
 * sizes and offsets followed by the table bodies. The glyph list must not be empty and must end
 * with the highest code, because the size of the encoding table is taken from its last entry.
 */
#include "tests/server/fonts/sample_font.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <sstream>

namespace quorix::test {
namespace {

// Sets each pixel where the format's own definition puts it: by scan unit, then by bit and byte order.
std::vector<uint8_t> PcfBitmap(const SampleGlyph& glyph, const PcfLayout& layout) {
  const int padBits = 8 << layout.padIndex;
  const int unitBits = 8 << layout.unitIndex;
  // Rounds the row up to whole pads: 11 pixels with 32-bit pads give 42 / 32 * 32 / 8 = 4 bytes. A
  // blank glyph has width 0 and gets no bytes.
  const int stride = (glyph.width() + padBits - 1) / padBits * padBits / 8;
  std::vector<uint8_t> bytes(stride * glyph.height());
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      // With 16-bit units and the high bit and byte first, x = 10 gives bit 15 - 10 = 5 and byte 1
      // - 0 = 1, which is mask 0x20 in the unit's second byte. A unit must not be wider than the
      // pad, or a byte could land beyond its row.
      const int bit = layout.highBitFirst ? unitBits - 1 - x % unitBits : x % unitBits;
      const int byte = layout.highByteFirst ? unitBits / 8 - 1 - bit / 8 : bit / 8;
      bytes[y * stride + x / unitBits * unitBits / 8 + byte] |= (glyph.rows[y][x] == '#') << bit % 8;
    }
  }
  return bytes;
}

void WriteEncodings(ByteWriter& out, const SampleFont& font) {
  const int lastRow = font.glyphs.back().code >> 8;
  // 0xFFFF marks a code without a glyph. Rows are 256 entries wide, so a code is its own index.
  std::vector<uint16_t> indexes((lastRow + 1) * 256, 0xFFFF);
  for (size_t i = 0; i < font.glyphs.size(); ++i) indexes[font.glyphs[i].code] = i;
  out.list(std::vector<uint16_t>{0, 255, 0, static_cast<uint16_t>(lastRow), 'A'}).list(indexes);
}

void WriteMetrics(ByteWriter& out, const SampleFont& font, bool compressed) {
  compressed ? out.write<uint16_t>(font.glyphs.size()) : out.write<uint32_t>(font.glyphs.size());
  for (const SampleGlyph& glyph : font.glyphs) {
    const CharInfoRec m = glyph.metrics();
    if (!compressed) out.write(m);
    for (const int value : {m.leftSideBearing, m.rightSideBearing, m.characterWidth, m.ascent, m.descent}) {
      // Compressed metrics are bytes biased by 0x80, so a bearing of -2 becomes 0x7E. Values must
      // lie between -128 and 127.
      if (compressed) out.write<uint8_t>(value + 0x80);
    }
  }
}

void WriteBitmaps(ByteWriter& out, const SampleFont& font, const PcfLayout& layout) {
  ByteWriter data;
  out.write<uint32_t>(font.glyphs.size());
  for (const SampleGlyph& glyph : font.glyphs) {
    // The offset is taken before the glyph's bytes are added, so a blank glyph shares its offset
    // with the next one.
    out.write<uint32_t>(data.size());
    data.list(PcfBitmap(glyph, layout));
  }
  for (int pad = 0; pad < 4; ++pad) out.write<uint32_t>(pad == layout.padIndex ? data.size() : 0);
  out.list(data.bytes());
}

}  // namespace

CharInfoRec SampleGlyph::metrics() const {
  // A negative descent lifts the glyph clear of the baseline: 3 rows with descent -2 have an
  // ascent of 5.
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + width()), static_cast<int16_t>(advance),
          static_cast<int16_t>(height() - descent), static_cast<int16_t>(descent)};
}

std::vector<uint8_t> SampleGlyph::bitmap() const { return PcfBitmap(*this, {}); }

SampleFont AwkwardFont() {
  return {.glyphs = {{'A', 5, 0, 0, {".##.", "#..#", "####", "#..#"}},
                     {'f', 6, -2, 2, {"....##", "...#..", "..###.", "...#..", "...#..", "##...."}},
                     {'m', 9, 3, 0, {"########", "#..##..#"}},
                     {0xFF, 4, 0, 0, {}},
                     {0x2141, 20, 9, -2, {"#########.#", "#.........#", "..#..#..#.."}},
                     {0xFFFF, 3, 0, 1, {"#", "#"}}}};
}

std::string AsBdf(const SampleFont& font) {
  std::ostringstream out;
  out << "STARTFONT 2.1\nFONT " << font.name << "\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 20 0 -2\nSTARTPROPERTIES 9\n"
      << "FOUNDRY \"abc\"\nFAMILY_NAME \"fixed\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nCHARSET_REGISTRY \"ISO8859\"\n"
      << "CHARSET_ENCODING \"" << font.encoding << "\"\nDEFAULT_CHAR 65\nFONT_ASCENT " << kSampleAscent
      << "\nFONT_DESCENT " << kSampleDescent << '\n'
      << font.moreProperties << "ENDPROPERTIES\nCHARS " << font.glyphs.size() << '\n';
  for (const SampleGlyph& glyph : font.glyphs) {
    out << "STARTCHAR c\nENCODING " << glyph.code << "\nDWIDTH " << glyph.advance << " 0\nBBX " << glyph.width() << ' '
        << glyph.height() << ' ' << glyph.left << ' ' << -glyph.descent << "\nBITMAP\n";
    const std::vector<uint8_t> bytes = glyph.bitmap();
    for (size_t i = 0; i < bytes.size(); ++i) {
      out << std::hex << std::setfill('0') << std::setw(2) << int{bytes[i]} << std::dec;
      // The quotient is the number of bytes in a row. A blank glyph has no bytes, so the loop
      // never divides by its zero height.
      if ((i + 1) % (bytes.size() / glyph.height()) == 0) out << '\n';
    }
    out << "ENDCHAR\n";
  }
  return out.str() + "ENDFONT\n";
}

std::vector<uint8_t> AsPcf(const SampleFont& font, const PcfLayout& layout) {
  enum : uint32_t { kProperties = 1, kAccelerators = 2, kMetrics = 4, kBitmaps = 8, kEncodings = 32 };
  std::map<uint32_t, ByteWriter> tables;
  const auto table = [&](uint32_t type) -> ByteWriter& {
    // Each call replaces the table's writer, so a type may be asked for only once.
    return tables[type] = ByteWriter(layout.highByteFirst ? std::endian::big : std::endian::little);
  };
  const std::string strings = std::string("FONT") + '\0' + font.name + '\0';
  // The single property has its name at offset 0 of the strings and its value at offset 5, just
  // after "FONT" and its zero.
  table(kProperties).write(1).write(0).write(true).write(5).pad().write<uint32_t>(strings.size()).list(strings).pad();
  table(kAccelerators).zeros(8).write(kSampleAscent).write(kSampleDescent).zeros(28);
  WriteMetrics(table(kMetrics), font, layout.compressedMetrics);
  WriteBitmaps(table(kBitmaps), font, layout);
  WriteEncodings(table(kEncodings), font);

  ByteWriter file, bodies;
  file.list(std::string_view("\1fcp")).write<uint32_t>(tables.size());
  for (auto& [type, body] : tables) {
    const uint32_t format = layout.padIndex | layout.highByteFirst << 2 | layout.highBitFirst << 3 |
                            layout.unitIndex << 4 | (type == kMetrics && layout.compressedMetrics) << 8;
    // The body is padded before its size is taken, and the 4 bytes are for the format word
    // repeated ahead of it. With five tables the first body starts at 8 + 16 * 5 = 88.
    file.write(type).write(format).write<uint32_t>(body.pad().size() + 4);
    file.write<uint32_t>(8 + 16 * tables.size() + bodies.size());
    bodies.write(format).list(body.bytes());
  }
  return file.list(bodies.bytes()).take();
}

}  // namespace quorix::test
