#include "platform/user/dialogs/controls/scrolling_field.h"

#include <algorithm>

namespace win16 {
namespace {

constexpr UINT kRepeatTimer = 1;
constexpr UINT kRepeatDelayMs = 350, kRepeatIntervalMs = 55;
constexpr int kShortestThumb = 10;

void DrawKnob(HDC dc, const RECT& area, bool pressed) {
  FillColor(dc, area, COLOR_BTNFACE);
  DrawEdge(dc, area, pressed ? Edge::Sunken : Edge::Raised);
}

}  // namespace

RECT ScrollingField::view() {
  RECT area = Inset(bounds(), kEdgeWidth);
  if (hasBar()) area.right = bar().left;
  return area;
}

int ScrollingField::pageLines() { return std::max(bar().height() / layout().lineHeight(), 1); }

int ScrollingField::lineAt(int y) {
  return y < kEdgeWidth ? topLine_ - 1 : topLine_ + (y - kEdgeWidth) / layout().lineHeight();
}

void ScrollingField::scrollTo(int topLine) {
  topLine_ = std::clamp(topLine, 0, std::max(lineCount() - pageLines(), 0));
  repaint();
}

void ScrollingField::reveal(int line) { scrollTo(std::clamp(topLine_, line - pageLines() + 1, line)); }

RECT ScrollingField::bar() const {
  RECT area = Inset(bounds(), kEdgeWidth);
  area.left = area.right - GetSystemMetrics(SM_CXVSCROLL);
  return area;
}

RECT ScrollingField::track() const {
  const RECT whole = bar();
  const int arrowHeight = std::min(whole.width(), whole.height() / 3);
  return {whole.left, whole.top + arrowHeight, whole.right, whole.bottom - arrowHeight};
}

RECT ScrollingField::thumb() {
  const RECT room = track();
  const int hiddenLines = std::max(lineCount() - pageLines(), 1);
  const int fairShare = room.height() * pageLines() / (pageLines() + hiddenLines);
  const int length = std::min(std::max(fairShare, kShortestThumb), room.height());
  const int top = room.top + (room.height() - length) * topLine_ / hiddenLines;
  return {room.left, top, room.right, top + length};
}

ScrollingField::BarPart ScrollingField::partAt(int y) {
  if (y < track().top) return BarPart::UpArrow;
  if (y >= track().bottom) return BarPart::DownArrow;
  if (y < thumb().top) return BarPart::PageUp;
  return y < thumb().bottom ? BarPart::Thumb : BarPart::PageDown;
}

void ScrollingField::step(BarPart part) {
  if (part == BarPart::Thumb) return;
  const int distance = part == BarPart::PageUp || part == BarPart::PageDown ? pageLines() : 1;
  scrollTo(topLine_ + (part < BarPart::Thumb ? -distance : distance));
}

void ScrollingField::dragThumb(int y) {
  const int travel = track().height() - thumb().height();
  const int moved = std::clamp(y - thumbGrip_ - track().top, 0, std::max(travel, 0));
  if (travel > 0) scrollTo((moved * (lineCount() - pageLines()) + travel / 2) / travel);
}

bool ScrollingField::handleScrollBar(const MSG& message) {
  const POINT point = MAKEPOINT(message.lParam);
  if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK) {
    if (!hasBar() || !bar().contains(point)) return false;
    SetFocus(window());
    SetCapture(window());
    heldPart_ = partAt(point.y);
    thumbGrip_ = point.y - thumb().top;
    SetTimer(window(), kRepeatTimer, kRepeatDelayMs);
    step(*heldPart_);
    return true;
  }
  if (!heldPart_) return false;
  switch (message.message) {
    case WM_MOUSEMOVE:
      if (heldPart_ == BarPart::Thumb) dragThumb(point.y);
      return true;
    case WM_TIMER:
      if (partAt(ScreenToClient(window(), GetCursorPos()).y) == heldPart_) step(*heldPart_);
      SetTimer(window(), kRepeatTimer, kRepeatIntervalMs);
      return true;
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
      heldPart_.reset();
      KillTimer(window(), kRepeatTimer);
      if (captured()) ReleaseCapture();
      repaint();
      return message.message == WM_LBUTTONUP;
    default:
      return false;
  }
}

void ScrollingField::paint(HDC dc) {
  DrawField(dc, bounds(), background());
  if (hasBar()) paintBar(dc);
  const RECT area = view();
  IntersectClipRect(dc, area);
  RECT row{area.left, area.top, area.right, area.top + layout().lineHeight()};
  for (int line = topLine_; line < lineCount() && row.top < area.bottom; ++line) {
    paintLine(dc, line, row);
    row = Moved(row, 0, row.height());
  }
}

void ScrollingField::paintBar(HDC dc) {
  const RECT whole = bar();
  const RECT up{whole.left, whole.top, whole.right, track().top};
  const RECT down{whole.left, track().bottom, whole.right, whole.bottom};
  FillColor(dc, track(), COLOR_SCROLLBAR);
  DrawKnob(dc, thumb(), false);
  DrawKnob(dc, up, heldPart_ == BarPart::UpArrow);
  DrawKnob(dc, down, heldPart_ == BarPart::DownArrow);
  DrawArrow(dc, up, Direction::Up, textColor());
  DrawArrow(dc, down, Direction::Down, textColor());
}

}  // namespace win16
