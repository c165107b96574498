/*
 * Completes a font's description in two steps and then puts it into wire form. ComputeFontBounds
 * works only from rows that are already filled, while MakeFontProps turns named values into pairs
 * of numbers without touching the font. DescribeFont comes last, because it copies the bounds and
 * direction and counts the properties as they stand at the call.
 */
#include "server/fonts/font_info.h"

#include <algorithm>
#include <optional>

#include "server/dix/atoms.h"
#include "server/dix/font_hooks.h"

namespace quorix {
namespace {

constexpr std::array kMetrics{&CharInfoRec::leftSideBearing, &CharInfoRec::rightSideBearing,
                              &CharInfoRec::characterWidth, &CharInfoRec::ascent, &CharInfoRec::descent};
constexpr uint8_t kRightToLeft = 1;

// A character that neither marks nor moves the pen says nothing about the font's extent.
bool IsEmptyChar(const CharInfoRec& metrics) {
  // Equal bearings give a box with no width, and an ascent of 5 with a descent of -5 one with no
  // height.
  const bool noInk = metrics.leftSideBearing == metrics.rightSideBearing || metrics.ascent == -metrics.descent;
  return noInk && metrics.characterWidth == 0;
}

}  // namespace

void ComputeFontBounds(FontInfoRec& info) {
  std::optional<CharInfoRec> least, most;
  for (const auto& row : info.rows) {
    for (const CharInfoRec& character : row) {
      if (IsEmptyChar(character)) continue;
      // The first character that counts seeds both ends, so zeroes never pull a minimum down. If
      // none counts, both bounds become all zero.
      if (!least) least = most = character;
      for (const auto metric : kMetrics) {
        least.value().*metric = std::min(least.value().*metric, character.*metric);
        most.value().*metric = std::max(most.value().*metric, character.*metric);
      }
    }
  }
  info.minbounds = least.value_or(CharInfoRec{});
  info.maxbounds = most.value_or(CharInfoRec{});
  info.minbounds.attributes = info.maxbounds.attributes = 0;
  if (info.maxbounds.characterWidth <= 0) info.drawDirection = kRightToLeft;
}

std::vector<wire::FontProp> MakeFontProps(std::span<const SourceProperty> props) {
  std::vector<wire::FontProp> made;
  for (const SourceProperty& property : props) {
    const auto* text = std::get_if<std::string>(&property.value);
    const Atom name = MakeAtom(property.name, true);
    // A string travels as its atom, a number as its 32 bits, so -1 becomes 4294967295.
    const uint32_t value = text ? MakeAtom(*text, true) : static_cast<uint32_t>(std::get<int32_t>(property.value));
    // A full atom table leaves the property out rather than give clients an atom that does not exist.
    if (name == kAtomTableFull || (text && value == kAtomTableFull)) continue;
    made.push_back({name, value});
  }
  return made;
}

wire::FontInfo DescribeFont(const FontInfoRec& info) {
  // The default character packs the row above the column: row 1, column 32 gives 288.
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
