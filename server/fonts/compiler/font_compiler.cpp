/*
 * Turns a font record into one Windows raster font for each row of 256 codes. CompileFontRows
 * measures the record and refuses it if a row would outgrow 16-bit offsets, then builds a header
 * template, picks a free face name and lets a RowCompiler produce the rows in order. The check
 * must come first, since the narrowing casts later rely on it. All rows share one cell height and
 * one span of low code bytes, so a single tall glyph makes every row bigger. CellOf sizes a glyph
 * both for the check and for the output, which keeps the two in agreement.
 */
#include "server/fonts/compiler/font_compiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/gdi/fonts.h"
#include "platform/kernel/text.h"
#include "server/fonts/compiler/fon_format.h"

namespace quorix {
namespace {

constexpr uint16_t kFntVersion = 0x0200;
constexpr size_t kMaxFntOffset = 0xFFFF;
constexpr int16_t kDefaultResolution = 96;
// With "X " before, " #123" after and two digits for the row, a face name has at most 31
// characters, which with its zero fills the 32 of LF_FACESIZE.
constexpr size_t kMaxFamilyText = 22;
constexpr unsigned kFaceSuffixes = 0x1000;
constexpr size_t kKilobyte = 1024;

struct CharTableEntry {
  uint16_t width, offset;
};

// The room that all glyphs share, and the codes that they span.
struct Layout {
  int width = 0, ascent = 0, descent = 0;
  // The column limits start crossed over, so that the first glyph measured sets both.
  uint8_t firstRow = 0, firstCol = 0xFF, lastCol = 0;

  int height() const { return ascent + descent; }
};

// Text is placed by the greatest ascent of any character, so that is the top of the cell, whatever box was declared.
Layout MeasureFont(const FontCompileRec& rec) {
  // A box offset of -3 asks for 3 pixels below the baseline; a box wholly above it asks for none.
  // The map is in code order, so its first key has the lowest row, and there must be one.
  Layout layout{.descent = std::max(-rec.bbox.yOff, 0),
                .firstRow = static_cast<uint8_t>(rec.glyphs.begin()->first >> 8)};
  int left = rec.bbox.xOff;
  int right = rec.bbox.xOff + rec.bbox.width;
  for (const auto& [code, glyph] : rec.glyphs) {
    left = std::min<int>(left, glyph.metrics.leftSideBearing);
    right = std::max<int>(right, glyph.metrics.rightSideBearing);
    layout.ascent = std::max<int>(layout.ascent, glyph.metrics.ascent);
    layout.descent = std::max<int>(layout.descent, glyph.metrics.descent);
    // Only the low byte counts here: codes 0x0041 and 0x0120 make every row span columns 0x20 to
    // 0x41.
    layout.firstCol = std::min(layout.firstCol, static_cast<uint8_t>(code));
    layout.lastCol = std::max(layout.lastCol, static_cast<uint8_t>(code));
  }
  layout.width = right - left;
  if (layout.height() == 0) layout.descent = 1;
  return layout;
}

// Where a row's glyph images start: after the header and a table entry for each code and one more.
size_t BitsOffset(size_t codes) { return fon::kFntHeaderSize + (codes + 1) * sizeof(CharTableEntry); }

int16_t NominalPoints(const FontCompileRec& rec, const Layout& layout, const CompileLog& log) {
  if (rec.pointSize != 0) return static_cast<int16_t>(rec.pointSize / 10);
  ReportError(log, ErrorLevel::Warning, "Font point size not specified, pixel height assumed");
  const int lineHeight = rec.fontAscent + rec.fontDescent;
  return Saturate<int16_t>(lineHeight != 0 ? lineHeight : layout.height());
}

int AverageWidth(const FontCompileRec& rec) {
  if (rec.averageWidth != 0) return rec.averageWidth / 10;
  const auto capitalX = rec.glyphs.find('X');
  return capitalX == rec.glyphs.end() ? 1 : capitalX->second.width();
}

fon::FntInfo MakeTemplate(const FontCompileRec& rec, const Layout& layout, const CompileLog& log) {
  // One resolution without the other is not used: both become 96.
  const bool hasResolution = rec.resolutionX != 0 && rec.resolutionY != 0;
  const bool isLatin1 = win16::EqualsIgnoringCase(rec.charsetRegistry, "iso8859") && rec.charsetEncoding == "1";
  // Zero marks a variable width; RowCompiler then raises dfMaxWidth from 0 as it meets the glyphs.
  const auto cellWidth = Saturate<int16_t>(rec.characterCell ? layout.width : 0);
  return {.dfPoints = NominalPoints(rec, layout, log),
          .dfVertRes = hasResolution ? rec.resolutionY : kDefaultResolution,
          .dfHorizRes = hasResolution ? rec.resolutionX : kDefaultResolution,
          .dfAscent = static_cast<int16_t>(layout.ascent),
          .dfItalic = rec.slanted,
          .dfWeight = rec.weight != 0 ? rec.weight : int16_t{win16::FW_NORMAL},
          .dfCharSet = isLatin1 ? win16::ANSI_CHARSET : win16::OEM_CHARSET,
          .dfPixWidth = cellWidth,
          .dfPixHeight = static_cast<int16_t>(layout.height()),
          .dfPitchAndFamily = !rec.characterCell,
          .dfAvgWidth = rec.characterCell ? cellWidth : Saturate<int16_t>(AverageWidth(rec)),
          .dfMaxWidth = cellWidth,
          .dfFirstChar = layout.firstCol,
          .dfLastChar = layout.lastCol,
          .dfBitsOffset = static_cast<uint32_t>(BitsOffset(layout.lastCol - layout.firstCol + 1)),
          .lastRow = static_cast<uint8_t>(rec.rowCount - 1)};
}

std::string FamilyText(const FontCompileRec& rec, std::string_view sourcePath) {
  // Staying below the limit leaves room for the space: "Misc" and "Fixed" give "Misc Fixed". A
  // longer pair loses the foundry, and the family, or the file's stem when there is none, is cut
  // to 22.
  if (rec.foundry && rec.familyName && rec.foundry->size() + rec.familyName->size() < kMaxFamilyText) {
    return *rec.foundry + " " + *rec.familyName;
  }
  return rec.familyName.value_or(std::string(FileStem(sourcePath))).substr(0, kMaxFamilyText);
}

unsigned FaceHash(const FontCompileRec& rec, const fon::FntInfo& info) {
  unsigned sum = info.dfItalic + info.dfHorizRes + info.dfWeight;
  for (const std::string& text :
       {rec.foundry.value_or(""), rec.familyName.value_or(""), rec.charsetRegistry, rec.charsetEncoding}) {
    for (size_t i = 0; i < text.size(); i += 2) sum += 257 * static_cast<int8_t>(text[i]);
  }
  return sum;
}

// The hash leaves much out, so it is only where the search for a free suffix starts.
std::optional<std::string> ChooseFaceName(const FontCompileRec& rec, const fon::FntInfo& info,
                                          std::string_view sourcePath, const FaceIsTaken& faceIsTaken) {
  std::string family = FamilyText(rec, sourcePath);
  // The face is stored with a closing zero, so a zero inside would cut it short.
  std::ranges::replace(family, '\0', ' ');
  const unsigned hash = FaceHash(rec, info);
  for (unsigned step = 0; step < kFaceSuffixes; ++step) {
    std::array<char, 8> suffix{};
    // The numbers wrap round: after " #fff" comes " #000", until all 4096 have been tried.
    std::snprintf(suffix.data(), suffix.size(), " #%03x", (hash + step) % kFaceSuffixes);
    std::string face = "X " + family + suffix.data();
    if (!faceIsTaken || !faceIsTaken(face, info.dfPixHeight)) return face;
  }
  return std::nullopt;
}

// A glyph's cell starts at the origin, or at its ink when that lies further left.
struct GlyphCell {
  size_t indent, pixelWidth, columns;
};

GlyphCell CellOf(const CompiledGlyphRec& glyph) {
  const int bearing = glyph.metrics.leftSideBearing;
  const size_t indent = std::max(bearing, 0);
  // A bearing of -2 moves the start 2 pixels left, so an advance of 6 becomes 8. The abs gives a
  // leftward advance a width too.
  const size_t advance = std::abs(glyph.metrics.characterWidth - std::min(bearing, 0));
  const size_t pixelWidth = std::max(indent + glyph.width(), advance);
  // An indent that is no multiple of 8 can push ink into one more column: a bearing of 3, a width
  // of 6 and an advance of 10 give 10 pixels and 2 columns.
  return {indent, pixelWidth, std::max((pixelWidth + 7) / 8, glyph.bytesPerRow() + (indent % 8 != 0))};
}

// Appends the glyph as columns eight pixels wide, each from the top of the cell down.
void ConvertGlyphToColumns(const CompiledGlyphRec& glyph, const GlyphCell& cell, const fon::FntInfo& info,
                           std::vector<uint8_t>& bits) {
  const size_t start = bits.size();
  const size_t cellHeight = info.dfPixHeight;
  bits.resize(start + cell.columns * cellHeight);
  // Not negative, since dfAscent is the greatest ascent of all glyphs.
  const size_t top = info.dfAscent - glyph.metrics.ascent;
  const size_t rowBytes = glyph.bytesPerRow();
  for (size_t i = 0; i < glyph.bitmap.size(); ++i) {
    const size_t column = cell.indent / 8 + i % rowBytes;
    const size_t at = start + column * cellHeight + top + i / rowBytes;
    // The byte moves right within 16 bits: 0xFF at an indent of 3 becomes 0x1FE0, so 0x1F goes to
    // this column and 0xE0 to the next.
    const unsigned shifted = glyph.bitmap[i] << (8 - cell.indent % 8);
    bits[at] |= shifted >> 8;
    // The last column has no next one, and a write there would run past the images. Bits dropped
    // this way lie beyond the glyph's width.
    if (column + 1 < cell.columns) bits[at + cellHeight] |= shifted & 0xFF;
  }
}

size_t Kilobytes(size_t bytes) { return (bytes + kKilobyte - 1) / kKilobyte; }

std::string CodeText(int code) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%04X", code);
  return text.data();
}

// Each glyph's image is a column of full cell height for every eight pixels of its width, and the table holds 16-bit
// offsets, so the images of a row and the blank column after them must end within its first 64 KB.
std::optional<std::string> LayoutObstacle(const FontCompileRec& rec, const Layout& layout) {
  const size_t height = layout.height();
  if (!std::in_range<int16_t>(height)) return "it is " + std::to_string(height) + " pixels high";
  const size_t imagesStart = BitsOffset(layout.lastCol - layout.firstCol + 1);
  std::array<size_t, kCodesPerRow> rowImages{};
  for (const auto& [code, glyph] : rec.glyphs) {
    const GlyphCell cell = CellOf(glyph);
    if (!std::in_range<int16_t>(cell.pixelWidth))
      return CodeText(code) + " is " + std::to_string(cell.pixelWidth) + " pixels wide";
    rowImages[code / kCodesPerRow] += cell.columns * height;
  }
  for (size_t row = 0; row < rowImages.size(); ++row) {
    // 256 glyphs of 8 columns and 64 pixels of height need 131072 bytes, reported as 128 KB. The
    // extra height is the blank column that assemble adds.
    if (imagesStart + rowImages[row] + height <= kMaxFntOffset) continue;
    const int first = static_cast<int>(row) * kCodesPerRow;
    return "the images of codes " + CodeText(first) + " to " + CodeText(first + kCodesPerRow - 1) + " take " +
           std::to_string(Kilobytes(rowImages[row])) + " KB, and a compiled font holds less than 64 KB of them for " +
           "each 256 codes: use a smaller size of the font";
  }
  return std::nullopt;
}

class RowCompiler {
 public:
  RowCompiler(const FontCompileRec& rec, const CompiledFont& font, const fon::FntInfo& fntTemplate)
      : rec_(rec), font_(font), info_(fntTemplate) {}

  // Rows must come in order: dfMaxWidth grows from one to the next.
  CompiledRow compile(uint8_t row) {
    const int defaultChar = rec_.defaultChar.value_or(0);
    // The field counts from dfFirstChar: 0x3F in a font that starts at 0x20 is stored as 31. Other
    // rows, and a default outside the span, get 0.
    const bool holdsDefault = row == 0 && defaultChar >= info_.dfFirstChar && defaultChar <= info_.dfLastChar;
    info_.dfDefaultChar = static_cast<uint8_t>(holdsDefault ? defaultChar - info_.dfFirstChar : 0);
    info_.dfWidthBytes = 0;
    table_.assign(info_.dfLastChar - info_.dfFirstChar + 1, std::nullopt);
    bits_.clear();

    CompiledRow compiled{.metrics = std::vector<CharInfoRec>(table_.size())};
    // The search is for the row's last code itself, because one more would not fit 16 bits in row
    // 255.
    const auto end = rec_.glyphs.upper_bound(static_cast<uint16_t>(row << 8 | 0xFF));
    for (auto entry = rec_.glyphs.lower_bound(static_cast<uint16_t>(row << 8)); entry != end; ++entry) {
      // dfFirstChar is the least column of any row, so this does not go below zero.
      const size_t slot = entry->first % kCodesPerRow - info_.dfFirstChar;
      compiled.metrics[slot] = entry->second.metrics;
      table_[slot] = addGlyph(entry->second);
    }
    compiled.font = assemble(fon::RowFaceName(font_.faceName, row));
    return compiled;
  }

 private:
  uint16_t nextOffset() const { return static_cast<uint16_t>(info_.dfBitsOffset + bits_.size()); }

  // The layout has been checked to fit.
  CharTableEntry addGlyph(const CompiledGlyphRec& glyph) {
    const GlyphCell cell = CellOf(glyph);
    // Must come before the image is appended, as the offset is the current end of bits_.
    const CharTableEntry entry{static_cast<uint16_t>(cell.pixelWidth), nextOffset()};
    ConvertGlyphToColumns(glyph, cell, info_, bits_);
    info_.dfWidthBytes += cell.columns;
    if (!rec_.characterCell) {
      info_.dfMaxWidth = std::max(info_.dfMaxWidth, Saturate<int16_t>(std::abs(glyph.metrics.characterWidth)));
    }
    return entry;
  }

  std::vector<uint8_t> assemble(std::string_view face) {
    // The extra table entry names the blank column, 8 pixels wide, that follows the images.
    const CharTableEntry sentinel{8, nextOffset()};
    // Codes without a glyph share the entry of the default character, or of the first slot where
    // the row holds no default. If that has no glyph either, they are 0 wide.
    const CharTableEntry missing =
        table_[info_.dfDefaultChar].value_or(CharTableEntry{0, static_cast<uint16_t>(info_.dfBitsOffset)});
    info_.dfFace = sentinel.offset + info_.dfPixHeight;

    ByteWriter out;
    out.write(kFntVersion).write(static_cast<uint32_t>(info_.dfFace + face.size() + 1));
    out.list(font_.copyright).zeros(fon::kCopyrightSize - font_.copyright.size());
    info_.forEachField([&out](auto field) { out.write(field); });
    for (const auto& entry : table_) out.write(entry.value_or(missing));
    out.write(sentinel).list(bits_).zeros(info_.dfPixHeight).list(face).zeros(1);
    return out.take();
  }

  const FontCompileRec& rec_;
  const CompiledFont& font_;
  fon::FntInfo info_;
  std::vector<std::optional<CharTableEntry>> table_;
  std::vector<uint8_t> bits_;
};

// The font header has room for a default character of the first row only, and for none that lacks a glyph, so the
// property carries the declared one whatever it is. The source's own property gives way to it.
std::vector<SourceProperty> PropertiesWithRange(const FontCompileRec& rec, const Layout& layout) {
  std::vector<SourceProperty> props = rec.props;
  props.push_back({"FIRST_ROW", layout.firstRow});
  if (!rec.defaultChar) return props;
  std::erase_if(props, [](const SourceProperty& property) {
    return property.name == "DEFAULT_CHAR" && std::holds_alternative<int32_t>(property.value);
  });
  // Added after the erasing, which would otherwise remove it too.
  props.push_back({"DEFAULT_CHAR", *rec.defaultChar});
  return props;
}

}  // namespace

std::optional<std::string> CompileObstacle(const FontCompileRec& rec) {
  // MeasureFont reads the first glyph, so an empty font must be turned away before it.
  if (rec.glyphs.empty()) return "it has no characters";
  return LayoutObstacle(rec, MeasureFont(rec));
}

// Works from the bounds alone, without looking at a glyph. False promises nothing: CompileObstacle
// still has to measure the glyphs.
bool BoundsRuleOutCompiling(const FontInfoRec& info) {
  // Every character reaches at least as far right as the bounds' least right edge, and the cell is at least as high
  // as the greatest ascent and descent together.
  const size_t columns = (std::max<int>(info.minbounds.rightSideBearing, 0) + 7) / 8;
  const size_t height = std::max<int>(info.maxbounds.ascent, 0) + std::max<int>(info.maxbounds.descent, 0);
  const size_t codes = info.lastCol - info.firstCol + 1;
  return BitsOffset(codes) + codes * columns * height + height > kMaxFntOffset;
}

std::optional<CompiledFont> CompileFontRows(const FontCompileRec& rec, std::string_view sourcePath,
                                            const CompileLog& log, const FaceIsTaken& faceIsTaken) {
  if (rec.fontName.empty()) return std::nullopt;
  if (const auto obstacle = CompileObstacle(rec)) {
    ReportError(log, ErrorLevel::Error, "Font " + rec.fontName + " cannot be compiled: " + *obstacle);
    return std::nullopt;
  }
  const Layout layout = MeasureFont(rec);
  const fon::FntInfo fntTemplate = MakeTemplate(rec, layout, log);
  const auto face = ChooseFaceName(rec, fntTemplate, sourcePath, faceIsTaken);
  if (!face) return std::nullopt;

  // The resolutions come from the template, where they are never zero, because ModuleDescription
  // divides by one of them.
  CompiledFont font{.fontName = rec.fontName,
                    .faceName = *face,
                    .copyright = rec.copyright.substr(0, fon::kCopyrightSize - 1),
                    .fontAscent = rec.fontAscent,
                    .fontDescent = rec.fontDescent,
                    .pointSize = rec.pointSize,
                    .resolutionX = fntTemplate.dfHorizRes,
                    .resolutionY = fntTemplate.dfVertRes,
                    .cellHeight = layout.height(),
                    .props = PropertiesWithRange(rec, layout)};
  RowCompiler compiler(rec, font, fntTemplate);
  // Rows are built from 0, even those without a glyph, since a row's place gives its resource id:
  // a font with codes in 0x30xx only gets 49 rows.
  for (int row = 0; row < rec.rowCount; ++row) font.rows.push_back(compiler.compile(static_cast<uint8_t>(row)));
  return font;
}

}  // namespace quorix
