/*
 * Places characters one after another by their X metrics and records where each cell starts.
 * Layout grows the columns and advances in step, so a segment's first and count index both.
 * Drawing then goes segment by segment, each with its row's font and its own x. The run keeps only
 * a pointer to the font, which must stay alive as long as the run is measured or drawn.
 */
#include "server/ddx/win/drawing/text_run.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace quorix {
namespace {

const CharInfoRec* FindChar(const FontInfoRec& info, wire::Char2B code) {
  const CharInfoRec* metrics = LookupCharInfo(info, code.row, code.column);
  return metrics && !IsAbsentChar(*metrics) ? metrics : nullptr;
}

}  // namespace

void winTextRun::start(FontRec& font) {
  font_ = &font;
  columns_.clear();
  advances_.clear();
  segments_.clear();
  pen_ = inkLeft_ = inkRight_ = 0;
}

void winTextRun::append(wire::Char2B code, wire::Char2B standIn) {
  const FontInfoRec& info = font_->info;
  const CharInfoRec* metrics = FindChar(info, code);
  if (!metrics) metrics = FindChar(info, code = standIn);
  if (!metrics) return;

  const int bearing = metrics->leftSideBearing;
  // With the pen at 10 and a bearing of 2, the cell starts at 10 if glyphsStartAtOrigin is set and
  // at 12 if not; a bearing of -1 gives 9 either way.
  const int cell = pen_ + (info.glyphsStartAtOrigin ? std::min(bearing, 0) : bearing);
  // The previous advance is known only now: cells at 10 and 17 make it 7. For the first character
  // lastCell_ is not read, so start need not reset it.
  if (!advances_.empty()) advances_.back() = cell - lastCell_;
  if (segments_.empty() || segments_.back().row != code.row) segments_.push_back({code.row, cell, columns_.size(), 0});
  ++segments_.back().count;
  columns_.push_back(static_cast<char>(code.column));
  advances_.push_back(0);

  lastCell_ = cell;
  inkLeft_ = std::min(inkLeft_, cell);
  inkRight_ = std::max(inkRight_, pen_ + metrics->rightSideBearing);
  pen_ += metrics->characterWidth;
}

// Each byte is a column of the first row of codes, whichever rows the font has.
void winTextRun::layOut(FontRec& font, Bytes text) {
  start(font);
  for (const uint8_t column : text) append({0, column}, font.info.defaultCh);
}

void winTextRun::layOut(FontRec& font, std::span<const wire::Char2B> text) {
  start(font);
  for (const wire::Char2B code : text) append(code, font.info.defaultCh);
}

win16::RECT winTextRun::inkBox() const {
  const CharInfoRec& bounds = font_->info.maxbounds;
  return {inkLeft_, -bounds.ascent, inkRight_, bounds.descent};
}

void winTextRun::winTextOut(win16::HDC hdc, int x, int y) const {
  const int previousMode = SetBkMode(hdc, win16::TRANSPARENT);
  const int previousAlign = SetTextAlign(hdc, win16::TA_BASELINE | win16::TA_LEFT);
  for (const Segment& segment : segments_) {
    if (const win16::HFONT rowFont = font_->get_row_font(segment.row)) {
      const win16::Selected selected(hdc, rowFont);
      // The explicit advances replace the Windows font's own widths, which keeps the spacing to
      // the X metrics.
      ExtTextOut(hdc, x + segment.x, y, 0, {}, std::string_view(columns_).substr(segment.first, segment.count),
                 std::span(advances_).subspan(segment.first, segment.count));
    }
    font_->release_row_font(segment.row);
  }
  SetTextAlign(hdc, previousAlign);
  SetBkMode(hdc, previousMode);
}

}  // namespace quorix
