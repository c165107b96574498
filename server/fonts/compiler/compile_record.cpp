/*
 * Fills a font record in memory and decodes the text that font sources carry. AddGlyph is the gate
 * for glyphs: it checks the box against what a compiled file can hold, and keeps the byte total
 * and the row count in step with the glyph map, so a reader goes through it or AddGlyphFromRows.
 * DecodeStandardProperties reads the property list, so the list must be complete before it runs.
 */
#include "server/fonts/compiler/compile_record.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/text.h"

namespace quorix {
namespace {

// What one row of a compiled file, and all 256 of them, can hold.
constexpr size_t kMaxGlyphBytes = 0xFFFF;
constexpr size_t kMaxFontBytes = 256 * kMaxGlyphBytes;

// The first property of that name, when it has that kind of value.
template <class Value>
std::optional<Value> FindProperty(const FontCompileRec& rec, std::string_view name) {
  const auto found = std::ranges::find(rec.props, name, &SourceProperty::name);
  if (found == rec.props.end() || !std::holds_alternative<Value>(found->value)) return std::nullopt;
  return std::get<Value>(found->value);
}

}  // namespace

CompiledGlyphRec* AddGlyph(FontCompileRec& rec, uint16_t code, const CharInfoRec& metrics) {
  CompiledGlyphRec glyph{.metrics = metrics};
  if (glyph.width() < 0 || glyph.height() < 0) return nullptr;
  const size_t size = glyph.bytesPerRow() * static_cast<size_t>(glyph.height());
  if (size > kMaxGlyphBytes || rec.bitmapBytes + size > kMaxFontBytes) return nullptr;

  glyph.bitmap.resize(size);
  rec.bitmapBytes += size;
  // Code 0x0141 lies in row 1, so at least two rows are needed.
  rec.rowCount = std::max(rec.rowCount, code / kCodesPerRow + 1);
  // A glyph already stored under the code is replaced. Map nodes do not move, so the pointer stays
  // good while other codes are added.
  return &(rec.glyphs[code] = std::move(glyph));
}

bool AddGlyphFromRows(FontCompileRec& rec, uint16_t code, const CharInfoRec& metrics, Bytes rows, size_t stride) {
  if (IsAbsentChar(metrics)) return true;
  CompiledGlyphRec* glyph = AddGlyph(rec, code, metrics);
  if (!glyph) return false;
  // A glyph without ink, such as a space, needs no rows. Past this point rowBytes is at least 1,
  // so the stride that passes the test below is not zero when it divides.
  if (glyph->bitmap.empty()) return true;

  const size_t height = glyph->height();
  const size_t rowBytes = glyph->bytesPerRow();
  if (stride < rowBytes || rows.size() / stride < height) return false;
  for (size_t y = 0; y < height; ++y) std::copy_n(&rows[y * stride], rowBytes, &glyph->bitmap[y * rowBytes]);
  return true;
}

void DecodeStandardProperties(FontCompileRec& rec) {
  const auto text = [&](std::string_view name) { return FindProperty<std::string>(rec, name).value_or(""); };
  const auto number = [&](std::string_view name) {
    return Saturate<int16_t>(FindProperty<int32_t>(rec, name).value_or(0));
  };
  rec.fontName = text("FONT").substr(0, kMaxCountedText);
  rec.familyName = FindProperty<std::string>(rec, "FAMILY_NAME");
  rec.foundry = FindProperty<std::string>(rec, "FOUNDRY");
  rec.weight = DecodeWeightName(text("WEIGHT_NAME"));
  rec.slanted = DecodeSlant(text("SLANT"));
  rec.pointSize = number("POINT_SIZE");
  rec.resolutionX = number("RESOLUTION_X");
  rec.resolutionY = number("RESOLUTION_Y");
  rec.characterCell = DecodeSpacing(text("SPACING"));
  rec.averageWidth = number("AVERAGE_WIDTH");
  rec.copyright = text("COPYRIGHT");
  rec.charsetRegistry = text("CHARSET_REGISTRY");
  rec.charsetEncoding = text("CHARSET_ENCODING");
}

GlyphBox BoxOfBounds(const CharInfoRec& minbounds, const CharInfoRec& maxbounds) {
  // Bounds from -1 to 7 across and a descent of 2 give a box 8 wide, with xOff -1 and yOff -2.
  return {.width = maxbounds.rightSideBearing - minbounds.leftSideBearing,
          .height = maxbounds.ascent + maxbounds.descent,
          .xOff = minbounds.leftSideBearing,
          .yOff = -maxbounds.descent};
}

int16_t DecodeWeightName(std::string_view text) {
  static constexpr std::pair<std::string_view, int16_t> kWeights[] = {
      {"THIN", 100},     {"EXTRALIGHT", 200}, {"LIGHT", 300}, {"NORMAL", 400},    {"MEDIUM", 500},
      {"DEMIBOLD", 600}, {"DEMI", 600},       {"BOLD", 700},  {"EXTRABOLD", 800}, {"HEAVY", 900}};
  for (const auto& [word, weight] : kWeights) {
    if (win16::EqualsIgnoringCase(text, word)) return weight;
  }
  // 0 means unspecified; MakeTemplate then takes the normal weight.
  return 0;
}

bool DecodeSlant(std::string_view text) {
  return win16::StartsWithIgnoringCase(text, "I") || win16::StartsWithIgnoringCase(text, "O");
}

bool DecodeSpacing(std::string_view text) { return win16::StartsWithIgnoringCase(text, "C"); }

std::string_view TrimSpacing(std::string_view text) {
  // Text that is all spacing finds npos here, which min turns into its whole length; below, npos +
  // 1 is 0, so the result is empty.
  text.remove_prefix(std::min(text.find_first_not_of(kSpacing), text.size()));
  return text.substr(0, text.find_last_not_of(kSpacing) + 1);
}

std::string_view FileStem(std::string_view path) {
  // Without a separator npos + 1 is 0 and the whole path is the name; "C:\fonts\a.b.bdf" gives
  // "a".
  const std::string_view name = path.substr(path.find_last_of("\\/:") + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace quorix
