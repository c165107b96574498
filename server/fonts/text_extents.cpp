// The overall measures of a string, for QueryTextExtents.

#include <algorithm>
#include <optional>

#include "platform/gdi/fonts.h"
#include "server/dix/font_hooks.h"
#include "server/fonts/measuring_context.h"

namespace quorix {
namespace {

class CharacterMeasurer {
 public:
  explicit CharacterMeasurer(const FontRec& font) : font_(font) {}

  // A code outside the font's rows and columns has no character, as the drawing shows.
  CharInfoRec measure(wire::Char2B character) {
    const FontInfoRec& info = font_.info;
    if (character.column < info.firstCol || character.column > info.lastCol) return {};
    if (character.row < info.firstRow || character.row > info.lastRow) return {};
    const CharInfoRec* metrics = LookupCharInfo(info, character.row, character.column);
    return metrics ? *metrics : askWindows(static_cast<char>(character.column));
  }

 private:
  // A character of a row within the range that has no metrics goes by its column in the whole-font handle.
  CharInfoRec askWindows(char column) {
    if (!context_) context_.emplace(font_.hfont);
    const win16::SIZE extent = win16::GetTextExtentPoint(context_->get(), {&column, 1});
    const int descent = win16::GetTextMetrics(context_->get()).tmDescent;
    return {.rightSideBearing = Saturate<int16_t>(extent.cx),
            .characterWidth = Saturate<int16_t>(extent.cx),
            .ascent = Saturate<int16_t>(extent.cy - descent),
            .descent = Saturate<int16_t>(descent)};
  }

  const FontRec& font_;
  std::optional<MeasuringContext> context_;
};

void StartExtents(wire::QueryTextExtentsReply& extents, const CharInfoRec& first) {
  extents.overallAscent = first.ascent;
  extents.overallDescent = first.descent;
  extents.overallLeft = first.leftSideBearing;
  extents.overallRight = first.rightSideBearing;
  extents.overallWidth = first.characterWidth;
}

// A request holds fewer than 16384 characters, so the sums stay within 32 bits.
void ExtendExtents(wire::QueryTextExtentsReply& extents, const CharInfoRec& next) {
  extents.overallAscent = std::max(extents.overallAscent, next.ascent);
  extents.overallDescent = std::max(extents.overallDescent, next.descent);
  extents.overallLeft = std::min(extents.overallLeft, extents.overallWidth + next.leftSideBearing);
  extents.overallRight = std::max(extents.overallRight, extents.overallWidth + next.rightSideBearing);
  extents.overallWidth += next.characterWidth;
}

}  // namespace

wire::QueryTextExtentsReply QueryTextExtents(const FontRec& font, std::span<const wire::Char2B> text) {
  const FontInfoRec& info = font.info;
  wire::QueryTextExtentsReply extents{
      .drawDirection = info.drawDirection, .fontAscent = info.fontAscent, .fontDescent = info.fontDescent};
  CharacterMeasurer measurer(font);
  const CharInfoRec defaultMetrics = measurer.measure(info.defaultCh);
  bool started = false;
  for (const wire::Char2B character : text) {
    CharInfoRec metrics = measurer.measure(character);
    if (IsAbsentChar(metrics)) metrics = defaultMetrics;
    if (started) {
      ExtendExtents(extents, metrics);
    } else if (!IsAbsentChar(metrics)) {
      StartExtents(extents, metrics);
      started = true;
    }
  }
  return extents;
}

}  // namespace quorix
