/*
 * Parses a font file held in memory into a compile record, or gives nothing when a required part
 * is missing or does not fit. No parse state is shared: each table reader goes through FindTable,
 * which walks the table of contents again and hands back a reader set to that table's own byte
 * order. ReadPcfFont gathers properties and accelerators first, then ReadGlyphs joins encodings,
 * metrics and bitmaps, cutting glyphs down to their ink where usable ink metrics exist. Reading
 * the name alone needs the properties and the glyph count, so it skips the glyph work.
 */
#include "server/fonts/compiler/pcf_reader.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/kernel/text.h"

namespace quorix {
namespace {

constexpr std::string_view kMagic = "\1fcp";
// The glyph offsets must fit in a block of the server's allocator.
constexpr size_t kMaxGlyphs = kLargestBlock / sizeof(uint32_t);
// Stands in the encoding table for a code that has no glyph.
constexpr uint16_t kNoGlyph = 0xFFFF;
// Many properties may name one long string; this bounds the copies.
constexpr size_t kMaxPropertyText = 4 << 20;

enum class TableType : uint32_t {
  Properties = 1,
  Accelerators = 2,
  Metrics = 4,
  Bitmaps = 8,
  InkMetrics = 16,
  Encodings = 32,
  BdfAccelerators = 256,
};

// Read from the file as raw bytes, so the order and sizes of the fields are the file's own.
struct TableEntry {
  TableType type;
  uint32_t format, size, offset;
};

// The low byte tells how glyph images are stored, the bits above it which layout the table has.
// For example 0x0E means rows padded to 4 bytes (index 2), high byte first, high bit first, in
// units of 1 byte.
struct Format {
  uint32_t word;

  bool isDefaultLayout() const { return word >> 8 == 0; }
  // Compressed metrics, or accelerators with ink bounds after them.
  bool isVariantLayout() const { return word >> 8 == 1; }
  size_t padIndex() const { return word & 3; }
  bool highByteFirst() const { return word & 4; }
  bool highBitFirst() const { return word & 8; }
  size_t scanUnit() const { return size_t{1} << (word >> 4 & 3); }
};

struct Table {
  Format format;
  ByteReader in;
};

struct Accelerators {
  std::array<uint8_t, 8> flags;
  int32_t fontAscent, fontDescent, maxOverlap;
  CharInfoRec minbounds, maxbounds;
};
// Read in one piece, so there may be no padding: 8 flag bytes, three 4-byte numbers and two
// 12-byte character records make 44.
static_assert(sizeof(Accelerators) == 44);

struct EncodingRange {
  uint16_t firstCol, lastCol, firstRow, lastRow, defaultChar;
};

struct Bitmaps {
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> data;  // With the most significant bit and byte leftmost.
  size_t rowPad;
};

// A missing magic, an oversized table of contents, an absent type or an offset outside the file
// all end in nothing. If a type is listed twice, the first entry counts.
std::optional<Table> FindTable(Bytes file, TableType type) {
  ByteReader contents(file);
  if (contents.text(kMagic.size()) != kMagic) return std::nullopt;
  const auto entries = contents.list<TableEntry>(contents.read<uint32_t>().value_or(0));
  if (!entries || !FitsInBlock(*entries)) return std::nullopt;
  const auto entry = std::ranges::find(*entries, type, &TableEntry::type);
  if (entry == entries->end() || !contents.seek(entry->offset)) return std::nullopt;

  // Writers round the last table's size up past the end of the file.
  ByteReader table(contents.rest().first(std::min<size_t>(entry->size, contents.remaining())));
  // The format word is read before the table's byte order is known, since the word itself tells
  // it; only what follows is read in that order.
  const auto format = table.read<Format>();
  if (!format) return std::nullopt;
  return Table{*format, ByteReader(table.rest(), format->highByteFirst() ? std::endian::big : std::endian::little)};
}

// For tables that are understood in the default layout alone; any other layout counts as a missing
// table.
std::optional<Table> FindPlainTable(Bytes file, TableType type) {
  auto table = FindTable(file, type);
  return table && table->format.isDefaultLayout() ? table : std::nullopt;
}

// An offset past the end finds no terminator, so it gives nothing before substr could throw. A
// negative property value becomes a huge offset here and is refused the same way.
std::optional<std::string> TextAt(std::string_view strings, uint32_t offset) {
  const size_t end = strings.find('\0', offset);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(strings.substr(offset, end - offset));
}

// An entry is a 4-byte name offset, a 1-byte string flag and a 4-byte value, packed without gaps.
// Three entries take 27 bytes, which is why padding is skipped before the size of the strings. One
// bad offset refuses the whole font.
std::optional<std::vector<SourceProperty>> ReadProperties(Bytes file) {
  constexpr size_t kEntrySize = 9;
  auto table = FindPlainTable(file, TableType::Properties);
  if (!table) return std::nullopt;
  ByteReader& in = table->in;
  const size_t count = in.read<uint32_t>().value_or(0);
  auto entries = in.section(count * kEntrySize);
  in.skipPadding();
  const auto strings = in.countedText<uint32_t>();
  // Failure is tested first, because `strings` and `entries` hold nothing after a failed read.
  if (in.failed() || count > kMaxSourceProperties || !FitsInBlock(*strings)) return std::nullopt;

  std::vector<SourceProperty> props;
  size_t textSize = 0;
  // The section holds a whole number of entries, so the three reads in a round cannot run short.
  while (entries->remaining() > 0) {
    const auto name = TextAt(*strings, *entries->read<uint32_t>());
    const bool isString = *entries->read<uint8_t>();
    const int32_t value = *entries->read<int32_t>();
    const auto text = isString ? TextAt(*strings, value) : std::string();
    if (!name || !text) return std::nullopt;
    textSize += name->size() + text->size();
    if (textSize > kMaxPropertyText) return std::nullopt;
    props.push_back(isString ? SourceProperty{*name, *text} : SourceProperty{*name, value});
  }
  return props;
}

// The BDF accelerators are preferred when both tables exist. The variant layout only adds ink
// bounds at the end, so the same leading 44 bytes serve for both.
std::optional<Accelerators> ReadAccelerators(Bytes file) {
  auto table = FindTable(file, TableType::BdfAccelerators);
  if (!table) table = FindTable(file, TableType::Accelerators);
  if (!table || !(table->format.isDefaultLayout() || table->format.isVariantLayout())) return std::nullopt;
  return table->in.read<Accelerators>();
}

std::optional<std::vector<CharInfoRec>> ReadMetrics(Bytes file, TableType type = TableType::Metrics) {
  auto table = FindTable(file, type);
  if (!table) return std::nullopt;
  ByteReader& in = table->in;
  if (table->format.isDefaultLayout()) return in.list<CharInfoRec>(in.read<uint32_t>().value_or(0));
  if (!table->format.isVariantLayout()) return std::nullopt;

  // The compressed layout has a 16-bit count and five bytes for each glyph, each biased by 0x80:
  // 0x80 is 0, 0x7E is -2 and 0x8A is 10. It has no attributes, so they become 0.
  const auto compressed = in.list<std::array<uint8_t, 5>>(in.read<uint16_t>().value_or(0));
  if (!compressed) return std::nullopt;
  std::vector<CharInfoRec> metrics;
  for (const auto& bytes : *compressed) {
    const auto field = [&](size_t index) { return static_cast<int16_t>(bytes[index] - 0x80); };
    metrics.push_back({field(0), field(1), field(2), field(3), field(4), 0});
  }
  return metrics;
}

std::optional<Bitmaps> ReadBitmaps(Bytes file) {
  auto table = FindPlainTable(file, TableType::Bitmaps);
  if (!table) return std::nullopt;
  const Format format = table->format;
  ByteReader& in = table->in;
  auto offsets = in.list<uint32_t>(in.read<uint32_t>().value_or(0));
  // The table gives the size of the image data for each of the four paddings; only the one for the
  // padding in use matches the bytes that follow.
  const auto sizes = in.read<std::array<uint32_t, 4>>();
  const auto data = in.bytes(sizes ? (*sizes)[format.padIndex()] : 0);
  if (in.failed() || offsets->size() > kMaxGlyphs) return std::nullopt;

  Bitmaps bitmaps{std::move(*offsets), {data->begin(), data->end()}, size_t{1} << format.padIndex()};
  if (!format.highBitFirst()) {
    for (uint8_t& byte : bitmaps.data) byte = BitReverseTable[byte];
  }
  // With equal bit and byte order the leftmost pixel is already in a unit's first byte, once the
  // bits are reversed where needed. With unequal orders it lies in the last byte, so the bytes of
  // each unit change places.
  if (format.highBitFirst() != format.highByteFirst()) SwapWithinUnits(bitmaps.data, format.scanUnit());
  return bitmaps;
}

// TakeInk relies on this: ink within the box keeps its offsets into the image from going negative,
// and the ordered bearings keep width and height from doing so.
bool InkLiesInBox(const CharInfoRec& ink, const CharInfoRec& box) {
  return !IsAbsentChar(ink) && ink.leftSideBearing <= ink.rightSideBearing && -ink.descent <= ink.ascent &&
         ink.leftSideBearing >= box.leftSideBearing && ink.rightSideBearing <= box.rightSideBearing &&
         ink.ascent <= box.ascent && ink.descent <= box.descent;
}

// Clients learn the glyph's ink from its metrics, so a glyph padded out to a cell is cut down to what its ink metrics
// say. Rows are `stride` bytes apart, each as wide as `box`.
bool TakeInk(FontCompileRec& rec, uint16_t code, const CharInfoRec& box, const CharInfoRec& ink, Bytes rows,
             size_t stride) {
  CompiledGlyphRec* glyph = AddGlyph(rec, code, ink);
  if (!glyph) return false;
  // The ink's corner within the padded image. With a box from -1 and an ascent of 10, ink from 1
  // with an ascent of 7 starts 2 pixels in and 3 rows down.
  const int left = ink.leftSideBearing - box.leftSideBearing, top = box.ascent - ink.ascent;
  const size_t rowBytes = glyph->bytesPerRow();
  for (int y = 0; y < glyph->height(); ++y) {
    for (int x = 0; x < glyph->width(); ++x) {
      const size_t at = static_cast<size_t>(top + y) * stride + static_cast<size_t>(left + x) / 8;
      if (at >= rows.size()) return false;
      // Copies one pixel, leftmost in the high bit. Source column 10 is byte 1, mask 0x20; the
      // target column counts from the ink's own left edge.
      if (rows[at] & 0x80 >> (left + x) % 8) glyph->bitmap[y * rowBytes + x / 8] |= 0x80 >> x % 8;
    }
  }
  return true;
}

// `index` must be valid for the offsets; ReadGlyphs sees to that by matching their count to the
// metrics. Unusable ink falls back to the full box.
bool TakeGlyph(FontCompileRec& rec, uint16_t code, const CharInfoRec& metrics, const CharInfoRec* ink,
               const Bitmaps& bitmaps, size_t index) {
  ByteReader data(bitmaps.data);
  if (!data.seek(bitmaps.offsets[index])) return false;
  const size_t width = std::max(metrics.rightSideBearing - metrics.leftSideBearing, 0);
  // Rows end on the file's padding: a glyph 9 pixels wide with 4-byte padding takes 32 bits, a
  // stride of 4.
  const size_t stride = RoundUp(width, bitmaps.rowPad * 8) / 8;
  if (ink && InkLiesInBox(*ink, metrics)) return TakeInk(rec, code, metrics, *ink, data.rest(), stride);
  return AddGlyphFromRows(rec, code, metrics, data.rest(), stride);
}

// May leave `rec` half filled when it returns false, so the caller must drop it.
bool ReadGlyphs(Bytes file, FontCompileRec& rec) {
  auto encodings = FindPlainTable(file, TableType::Encodings);
  const auto metrics = ReadMetrics(file);
  const auto bitmaps = ReadBitmaps(file);
  if (!encodings || !metrics || !bitmaps || bitmaps->offsets.size() != metrics->size()) return false;
  // Optional, and of no use unless it has a record for each glyph.
  auto ink = ReadMetrics(file, TableType::InkMetrics);
  if (ink && ink->size() != metrics->size()) ink.reset();
  const auto range = encodings->in.read<EncodingRange>();
  if (!range || range->firstCol > range->lastCol || range->firstRow > range->lastRow) return false;
  // Both bounds stay below 256, so a code fits 16 bits: row 2, column 65 is 577, and the highest
  // is 65535.
  if (range->lastCol >= kCodesPerRow || range->lastRow >= kCodesPerRow) return false;

  rec.defaultChar = range->defaultChar;
  rec.rowCount = range->lastRow + 1;
  for (int row = range->firstRow; row <= range->lastRow; ++row) {
    for (int column = range->firstCol; column <= range->lastCol; ++column) {
      // Read before any cell is skipped, since the indices are stored row by row with one for each
      // cell, and a missed read would shift all later codes.
      const auto index = encodings->in.read<uint16_t>();
      if (!index) return false;
      // An index beyond the metrics is treated as a code without a glyph, not as a broken file.
      if (*index == kNoGlyph || *index >= metrics->size()) continue;
      const auto code = static_cast<uint16_t>(row * kCodesPerRow + column);
      if (!TakeGlyph(rec, code, (*metrics)[*index], ink ? &(*ink)[*index] : nullptr, *bitmaps, *index)) return false;
    }
  }
  return true;
}

// A font that could not open is not named either, so that it is never listed.
bool HasFewEnoughGlyphs(Bytes file) {
  auto table = FindPlainTable(file, TableType::Bitmaps);
  // A count that cannot be read becomes the largest number, and so fails the test.
  return table && table->in.read<uint32_t>().value_or(UINT32_MAX) <= kMaxGlyphs;
}

}  // namespace

std::optional<FontCompileRec> ReadPcfFont(Bytes file) {
  auto props = ReadProperties(file);
  const auto accelerators = ReadAccelerators(file);
  FontCompileRec rec;
  if (!props || !accelerators || !ReadGlyphs(file, rec)) return std::nullopt;

  rec.props = std::move(*props);
  // The file has 32-bit values and the record 16-bit ones; 40000 becomes 32767 rather than
  // wrapping to a negative number.
  rec.fontAscent = Saturate<int16_t>(accelerators->fontAscent);
  rec.fontDescent = Saturate<int16_t>(accelerators->fontDescent);
  rec.bbox = BoxOfBounds(accelerators->minbounds, accelerators->maxbounds);
  DecodeStandardProperties(rec);
  return rec;
}

std::optional<std::string> ReadPcfFontName(Bytes file) {
  const auto props = ReadProperties(file);
  if (!props || !HasFewEnoughGlyphs(file)) return std::nullopt;
  for (const SourceProperty& property : *props) {
    const auto* text = std::get_if<std::string>(&property.value);
    // A FONT property with a numeric value is passed over, and the search goes on.
    if (text && win16::EqualsIgnoringCase(property.name, "FONT")) return *text;
  }
  return std::nullopt;
}

}  // namespace quorix
