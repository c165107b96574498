#include "server/fonts/directory/fon_reader.h"

#include <utility>

#include "platform/kernel/text.h"
#include "server/fonts/font_info.h"
#include "server/fonts/names/logical_fonts.h"

namespace quorix {
namespace {

using win16::NeModule;

bool ReadFontBlock(const NeModule& module, FonIdentity& identity) {
  ByteReader block(module.find(1, fon::kFontBlockType).value_or(Bytes()));
  identity.header.forEachField([&block]<class Field>(Field& field) { field = block.read<Field>().value_or(0); });
  block.skip(fon::kCopyrightSize);
  const std::string_view face = block.text(fon::kBlockFaceSize).value_or("");
  const size_t end = face.find('\0');
  if (block.failed() || end == std::string_view::npos) return false;
  identity.face = face.substr(0, end);
  return true;
}

bool ReadFonProperties(const NeModule& module, std::vector<SourceProperty>& props) {
  if (module.string(fon::kPropertiesString) != fon::kPropertiesMarker) return true;
  const int count = win16::LeadingInteger(module.string(fon::kPropertyCountString));
  const std::string_view kinds = module.string(fon::kPropertyKindsString);
  if (count <= 0 || kinds.empty()) return true;
  if (std::cmp_less(kinds.size(), count)) return false;

  const auto isEnd = [](std::string_view text) { return text == fon::kEndMarker || text == fon::kIncompleteEndMarker; };
  for (int i = 0; i < count; ++i) {
    const std::string name(module.string(fon::kFirstPropertyString + 2 * i));
    const std::string value(module.string(fon::kFirstPropertyString + 2 * i + 1));
    if (isEnd(name) || isEnd(value)) break;
    props.push_back(kinds[i] == '1' ? SourceProperty{name, value} : SourceProperty{name, win16::LeadingInteger(value)});
  }
  return true;
}

bool ReadFonRowMetrics(const NeModule& module, FontInfoRec& info) {
  for (size_t row = 0; row < info.rows.size(); ++row) {
    const auto resource = module.find(static_cast<int>(row + 1), fon::kRowMetricsType);
    if (!resource) break;
    ByteReader in(*resource);
    const auto header = in.read<fon::RowMetricsHeader>();
    if (!header) return false;
    info.lastRow = static_cast<uint8_t>(row);
    if (row == 0) {
      using enum fon::RowFormat;
      if (header->format != Oldest && header->format != Older && header->format != Present) break;
      info.glyphsStartAtOrigin = header->format == Present;
      info.fontAscent = header->fontAscent;
      info.fontDescent = header->fontDescent;
    }
    auto metrics = in.list<CharInfoRec>(header->count);
    if (!metrics || header->count != info.lastCol - info.firstCol + 1) return false;
    info.rows[row] = std::move(*metrics);
  }
  return true;
}

// The font header has one byte for the default character and none for the first row; two properties make up for it.
bool ApplyRangeProperties(const std::vector<SourceProperty>& props, FontInfoRec& info) {
  for (const SourceProperty& property : props) {
    const int32_t* value = std::get_if<int32_t>(&property.value);
    if (value && property.name == "DEFAULT_CHAR") {
      info.defaultCh = {static_cast<uint8_t>(*value >> 8), static_cast<uint8_t>(*value)};
    } else if (value && property.name == "FIRST_ROW") {
      if (*value < 0 || *value > info.lastRow) return false;
      info.firstRow = static_cast<uint8_t>(*value);
    }
  }
  for (size_t row = 0; row < info.firstRow; ++row) info.rows[row] = std::vector<CharInfoRec>();
  return true;
}

}  // namespace

std::optional<FonIdentity> ReadFonIdentity(const NeModule& module) {
  const std::string_view marker = module.string(fon::kMarkerString);
  FonIdentity identity{marker == fon::kInternalFontMarker, std::string(module.string(fon::kNameString))};
  if (!identity.internal && marker != fon::kFontMarker) return std::nullopt;
  if (identity.xName.empty() || !ReadFontBlock(module, identity)) return std::nullopt;

  const fon::FntInfo& header = identity.header;
  if (header.dfType != 0 || header.dfLastChar == 0 || header.dfLastChar < header.dfFirstChar) return std::nullopt;
  identity.logFontName = MakeLogFontName(header, identity.face);
  return identity;
}

std::optional<FonContents> ReadFonFontInfo(const NeModule& module) {
  const auto identity = ReadFonIdentity(module);
  if (!identity) return std::nullopt;
  const fon::FntInfo& header = identity->header;
  FonContents contents{*identity,
                       {.firstCol = header.dfFirstChar,
                        .lastCol = header.dfLastChar,
                        .lastRow = header.lastRow,
                        .defaultCh = {0, static_cast<uint8_t>(header.dfFirstChar + header.dfDefaultChar)},
                        .fontAscent = header.dfAscent,
                        .fontDescent = Saturate<int16_t>(header.dfPixHeight - header.dfAscent)}};
  if (!ReadFonProperties(module, contents.props) || !ReadFonRowMetrics(module, contents.info) ||
      !ApplyRangeProperties(contents.props, contents.info)) {
    return std::nullopt;
  }
  ComputeFontBounds(contents.info);
  return contents;
}

}  // namespace quorix
