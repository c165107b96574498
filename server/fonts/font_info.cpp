#include "server/fonts/font_info.h"

#include <algorithm>

#include "server/dix/atoms.h"
#include "server/dix/font_hooks.h"

namespace quorix {
namespace {

constexpr std::array kMetrics{&CharInfoRec::leftSideBearing, &CharInfoRec::rightSideBearing,
                              &CharInfoRec::characterWidth, &CharInfoRec::ascent, &CharInfoRec::descent};
constexpr uint8_t kRightToLeft = 1;

}  // namespace

void ComputeFontBounds(FontInfoRec& info) {
  // The maxima and the least left bearing include 0, so the bounds hold the origin.
  constexpr int16_t kUnset = 9999;
  CharInfoRec least{0, kUnset, kUnset, kUnset, kUnset, 0};
  CharInfoRec most{};
  for (const auto& row : info.rows) {
    for (const CharInfoRec& character : row) {
      if (IsAbsentChar(character)) continue;
      for (const auto metric : kMetrics) {
        least.*metric = std::min(least.*metric, character.*metric);
        most.*metric = std::max(most.*metric, character.*metric);
      }
    }
  }
  for (const auto metric : kMetrics) least.*metric = std::min(least.*metric, most.*metric);

  info.minbounds = least;
  info.maxbounds = most;
  if (most.characterWidth <= 0) info.drawDirection = kRightToLeft;
}

std::vector<wire::FontProp> MakeFontProps(std::span<const SourceProperty> props) {
  std::vector<wire::FontProp> made;
  for (const SourceProperty& property : props) {
    const auto* text = std::get_if<std::string>(&property.value);
    const Atom name = MakeAtom(property.name, true);
    const uint32_t value = text ? MakeAtom(*text, true) : static_cast<uint32_t>(std::get<int32_t>(property.value));
    // A full atom table leaves the property out rather than give clients an atom that does not exist.
    if (name == kAtomTableFull || (text && value == kAtomTableFull)) continue;
    made.push_back({name, value});
  }
  return made;
}

wire::FontInfo DescribeFont(const FontInfoRec& info) {
  return {.minBounds = info.minbounds,
          .maxBounds = info.maxbounds,
          .minCharOrByte2 = info.firstCol,
          .maxCharOrByte2 = info.lastCol,
          .defaultChar = static_cast<uint16_t>(info.defaultCh.row << 8 | info.defaultCh.column),
          .propertyCount = static_cast<uint16_t>(info.props.size()),
          .drawDirection = info.drawDirection,
          .minByte1 = info.firstRow,
          .maxByte1 = info.lastRow,
          .allCharsExist = AllCharsExist(info),
          .fontAscent = info.fontAscent,
          .fontDescent = info.fontDescent};
}

}  // namespace quorix
