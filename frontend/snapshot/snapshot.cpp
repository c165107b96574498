#include "frontend/snapshot/snapshot.h"

#include <algorithm>
#include <array>
#include <new>

#include "frontend/snapshot/screen_copy.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "server/ddx/win/windows/carriers.h"

namespace quorix {

using namespace win16;

namespace {

constexpr int kLargestCoordinate = 16384, kWidestBorder = 32;
constexpr int kTickMs = 100, kTicksPerSecond = 1000 / kTickMs;

// A frame of inverted screen pixels around the rectangle that is being dragged out.
class RubberBand {
 public:
  RubberBand(const RECT& allowed, int border) : allowed_(allowed), border_(border) {}

  const RECT& box() const { return box_; }

  void stretch(POINT from, POINT to) {
    box_ = {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1};
    if (border_ == 0) return;
    box_.right = std::max(box_.right, box_.left + 2 * border_);
    box_.bottom = std::max(box_.bottom, box_.top + 2 * border_);
    box_ = Moved(box_, std::min(allowed_.right - box_.right, 0), std::min(allowed_.bottom - box_.bottom, 0));
    if (box_.left >= allowed_.left && box_.top >= allowed_.top) show(Region(box_) - Inset(box_, border_));
  }

  void erase() { show({}); }

 private:
  // Touches only the pixels that change.
  void show(Region frame) {
    PolyPatBlt(WindowDC({}), ((frame - shown_) | (shown_ - frame)).boxes(), DSTINVERT);
    shown_ = std::move(frame);
  }

  RECT allowed_;
  int border_;
  RECT box_;
  Region shown_;
};

struct Selection {
  HWND target;
  RubberBand band;
  int ticksLeft;
  RECT savedClip;
  HCURSOR savedCursor;
  UINT timer;
  HHOOK mouseHook, keyboardHook;
  std::optional<POINT> start;  // Set while the button is down.
};

std::array<HCURSOR, 3> cursors;  // The first is shown during a selection.
std::optional<Selection> selection;

void CancelSnapshot() {
  if (!selection) return;
  UnhookWindowsHookEx(selection->mouseHook);
  UnhookWindowsHookEx(selection->keyboardHook);
  selection->band.erase();
  KillTimer({}, selection->timer);
  SetCursor(selection->savedCursor);
  // Has the window under the pointer set its own cursor.
  const POINT pointer = GetCursorPos();
  PostMessage(WindowFromPoint(pointer), WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x, pointer.y));
  ClipCursor(selection->savedClip);
  selection.reset();
}

void FinishSelection(POINT end) {
  selection->band.stretch(*selection->start, end);
  const HWND target = selection->target;
  const RECT area = selection->band.box();
  CancelSnapshot();
  CopyScreenAreaToClipboard(target, area);
}

bool OnMouse(UINT message, POINT at) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      SetCursor(cursors.front());
      if (selection->start) selection->band.stretch(*selection->start, at);
      return true;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (!selection->start) selection->band.stretch(selection->start.emplace(at), at);
      return true;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      if (selection->start) FinishSelection(at);
      return true;
    default:
      return false;
  }
}

LRESULT SnapMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && OnMouse(wParam, FromLParam<const MOUSEHOOKSTRUCT>(lParam).pt)) return 1;
  return CallNextHookEx(selection->mouseHook, code, wParam, lParam);
}

LRESULT SnapKeyboardHook(int code, WPARAM key, LPARAM keyData) {
  if (key != VK_ESCAPE || (HIWORD(keyData) & KF_UP)) return CallNextHookEx(selection->keyboardHook, code, key, keyData);
  CancelSnapshot();
  return 1;
}

void SnapTimerProc(HWND, UINT, UINT, uint32_t) {
  if (selection && selection->ticksLeft > 0 && --selection->ticksLeft == 0) CancelSnapshot();
}

bool IsSensible(const RECT& box) {
  return !box.empty() && box.left >= 0 && box.top >= 0 && box.right <= kLargestCoordinate &&
         box.bottom <= kLargestCoordinate;
}

}  // namespace

void InitSnapshot() { cursors = {LoadCursor("CURSOR1"), LoadCursor("CURSOR2"), LoadCursor("CURSOR3")}; }

SnapshotStart BeginSnapshot(HWND window, const SnapshotOptions& options) {
  RECT allowed{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (options.within) {
    if (!IsSensible(*options.within)) return SnapshotStart::BadRectangle;
    allowed = Intersection(allowed, *options.within);
  }
  if (options.withinClientArea) {
    if (!IsWindow(window)) return SnapshotStart::NoWindow;
    allowed = Intersection(allowed, winClientRectOnScreen(window));
  }
  if (allowed.empty()) return SnapshotStart::EmptyArea;
  if (options.borderWidth < 0 || options.borderWidth > kWidestBorder) return SnapshotStart::BadBorderWidth;

  CancelSnapshot();
  selection = Selection{
      .target = window,
      .band = {allowed, options.borderWidth},
      .ticksLeft = options.timeoutSeconds * kTicksPerSecond,
      .savedClip = GetClipCursor(),
      .savedCursor = GetCursor(),
  };
  // The hooks find the selection there. Without the memory for one of them, none stays.
  try {
    selection->timer = SetTimer({}, 0, kTickMs, SnapTimerProc);
    selection->mouseHook = SetWindowsHookEx(WH_MOUSE, SnapMouseHook);
    selection->keyboardHook = SetWindowsHookEx(WH_KEYBOARD, SnapKeyboardHook);
  } catch (const std::bad_alloc&) {
    CancelSnapshot();
    throw;
  }
  ClipCursor(allowed);
  return SnapshotStart::Begun;
}

}  // namespace quorix
