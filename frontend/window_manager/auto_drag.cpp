// While the pointer rests on a screen edge, the window under it slides back onto the screen from that side.

#include <algorithm>
#include <optional>

#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/input/mouse.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/root_timer.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/mapping.h"

namespace quorix {
namespace {

using namespace win16;

struct Drag {
  HWND hwnd;
  POINT pointer;
};
std::optional<Drag> AutoDragState;

POINT LastPixel() { return {ScreenSize().cx - 1, ScreenSize().cy - 1}; }

// A menu above the window would be left behind. The click makes its client end the grab.
void DismissTopPopup(HWND dragged) {
  HWND top = GetWindow(dragged, GW_HWNDFIRST);
  while (top && top != dragged && !(IsWindowVisible(top) && IsServerHwnd(top))) top = GetWindow(top, GW_HWNDNEXT);
  WindowRec* popup = top == dragged ? nullptr : XWindowFromHwnd(top);
  if (!popup || !popup->overrideRedirect) return;
  UnmapWindow(*popup);
  winEnqueueClick(MouseButton::Left);
}

void AutoDragStart(HWND hwnd, POINT pointer) {
  if (std::exchange(AutoDragState, Drag{hwnd, pointer})) return;
  winStartTimer(TimerUser::AutoDrag);
  DismissTopPopup(hwnd);
}

void AutoDragStop() {
  if (std::exchange(AutoDragState, std::nullopt)) winStopTimer(TimerUser::AutoDrag);
}

// How far a window that spans `low` to `high` on one axis moves in this step.
int StepAlong(int pointer, int low, int high, int last) {
  const int step = windowSettings.autoDragSize;
  if (pointer == 0 && low < 0) return std::min(step, -low);
  if (pointer == last && high > last) return std::max(-step, last - high);
  return 0;
}

}  // namespace

void AutoDragMouseMove(HWND hwnd, POINT pointer) {
  if (!windowSettings.autoDragEnable || hwnd == winRootHwnd) return;
  if (IsChild(PannerHwnd(), hwnd)) hwnd = PannerHwnd();
  if (LocalWMRunning && IsPopup(hwnd)) return;
  const POINT last = LastPixel();
  const bool onEdge = pointer.x == 0 || pointer.y == 0 || pointer.x == last.x || pointer.y == last.y;
  if (!onEdge || IsZoomed(hwnd)) return AutoDragStop();
  AutoDragStart(hwnd, pointer);
  AutoDragStep();
}

void AutoDragStep() {
  if (!AutoDragState) return;
  const auto [hwnd, pointer] = *AutoDragState;
  const RECT area = GetWindowRect(hwnd);
  const POINT last = LastPixel();
  if (area.left >= 0 && area.top >= 0 && area.right <= last.x && area.bottom <= last.y) return AutoDragStop();

  const int dx = StepAlong(pointer.x, area.left, area.right, last.x);
  const int dy = dx ? 0 : StepAlong(pointer.y, area.top, area.bottom, last.y);
  if (dx == 0 && dy == 0) return;
  const POINT to{area.left + dx, area.top + dy};
  if (!LocalWMRunning) return RequestRemoteWMMove(hwnd, to);
  const ScopedValue quiet(PannerSyncing, true);
  MoveHwnd(hwnd, to);
}

}  // namespace quorix
