// The FNT format, as found in the font resources of a .FON file.

#include "platform/gdi/text/typeface.h"

namespace win16::gdi {
namespace {

constexpr uint16_t kVersion2 = 0x200, kVersion3 = 0x300;
// The header sizes also tell where the glyph table starts, and the shorter one is the least length
// that ReadRasterFont accepts.
constexpr size_t kTypeOffset = 66, kFaceOffset = 105, kVersion2Header = 118, kVersion3Header = 148;
constexpr uint16_t kVectorFont = 1;

// The fields lie at odd offsets, so they are read one by one. The caller has checked the header's length.
TEXTMETRIC ReadMetrics(ByteReader& reader) {
  // Reads here start at byte 68 and end before byte 99, inside the 118 bytes already checked, so
  // the optionals hold a value.
  const auto word = [&] { return *reader.read<uint16_t>(); };
  const auto byte = [&] { return *reader.read<uint8_t>(); };
  TEXTMETRIC metrics;
  reader.skip(2);  // The point size.
  metrics.tmDigitizedAspectY = word();
  metrics.tmDigitizedAspectX = word();
  metrics.tmAscent = static_cast<int16_t>(word());
  metrics.tmInternalLeading = word();
  metrics.tmExternalLeading = word();
  metrics.tmItalic = byte() != 0;
  reader.skip(2);  // Underline and strike-out.
  metrics.tmWeight = word();
  metrics.tmCharSet = byte();
  reader.skip(2);  // The width of a fixed-pitch font.
  metrics.tmHeight = word();
  metrics.tmDescent = metrics.tmHeight - metrics.tmAscent;
  metrics.tmPitchAndFamily = byte();
  metrics.tmAveCharWidth = word();
  metrics.tmMaxCharWidth = word();
  metrics.tmFirstChar = byte();
  metrics.tmLastChar = byte();
  // The file stores this character and the next relative to the first one: with a first character
  // of 32, a stored 96 means 128.
  metrics.tmDefaultChar = static_cast<uint8_t>(metrics.tmFirstChar + byte());
  metrics.tmBreakChar = static_cast<uint8_t>(metrics.tmFirstChar + byte());
  return metrics;
}

bool ReadGlyphs(ByteReader& reader, uint16_t version, Typeface& face) {
  const TEXTMETRIC& metrics = face.metrics;
  reader.seek(version == kVersion2 ? kVersion2Header : kVersion3Header);
  for (int code = metrics.tmFirstChar; code <= metrics.tmLastChar; ++code) {
    // Past the end of the data, widths and offsets read as 0 and the loop runs on. The test of
    // `failed` at the end then rejects the font.
    const int width = reader.read<uint16_t>().value_or(0);
    const size_t offset =
        version == kVersion2 ? reader.read<uint16_t>().value_or(0) : reader.read<uint32_t>().value_or(0);
    const Glyph& glyph = face.glyphs[code] = {.advance = width, .width = width, .offset = offset};
    // PaintGlyphs indexes `bits` without a check of its own, so each glyph must lie wholly inside.
    // One without width is not painted and may have any offset.
    if (width > 0 && offset + static_cast<size_t>(glyph.columns()) * metrics.tmHeight > face.bits.size()) return false;
  }
  // Codes outside the font's range show the default character. It is copied first, as it may lie
  // in a range that is being filled.
  const Glyph standIn = face.glyphs[metrics.tmDefaultChar];
  std::fill_n(face.glyphs.begin(), metrics.tmFirstChar, standIn);
  std::fill(face.glyphs.begin() + metrics.tmLastChar + 1, face.glyphs.end(), standIn);
  return !reader.failed();
}

}  // namespace

std::shared_ptr<const Typeface> ReadRasterFont(Bytes resource) {
  if (resource.size() < kVersion2Header) return nullptr;
  ByteReader reader(resource);
  const uint16_t version = *reader.read<uint16_t>();
  reader.seek(kTypeOffset);
  // The type is read only after the version has passed, and this leaves the reader at the point
  // where ReadMetrics expects it.
  if ((version != kVersion2 && version != kVersion3) || *reader.read<uint16_t>() & kVectorFont) return nullptr;

  auto face = std::make_shared<Typeface>();
  face->metrics = ReadMetrics(reader);
  // The whole resource is kept, header included, because glyph offsets count from its start.
  face->bits.assign(resource.begin(), resource.end());
  reader.seek(kFaceOffset);
  if (!reader.seek(*reader.read<uint32_t>())) return nullptr;
  const std::string_view name = AsText(reader.rest());
  // Without a terminator `find` gives the largest value, and the length limit applies.
  face->name = name.substr(0, std::min(name.find('\0'), LF_FACESIZE - 1));
  return ReadGlyphs(reader, version, *face) ? face : nullptr;
}

}  // namespace win16::gdi
