// Moves, sizes and z-order changes that come from Windows. Frames follow them; pop-ups move only on X's orders.

#include <algorithm>
#include <vector>

#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/frames.h"
#include "server/ddx/win/windows/icon_windows.h"
#include "server/ddx/win/windows/messages.h"
#include "server/ddx/win/windows/stack_following.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/configure.h"

namespace quorix {
namespace {

using namespace win16;

POINT AsPoint(SIZE size) { return {Saturate<int16_t>(size.cx), Saturate<int16_t>(size.cy)}; }

void ReportFrameChange(WindowRec& frame) {
  if (WindowRec* client = frame.firstChild) TellPlaceOnScreen(*client);
  if (LocalWMRunning) UpdatePannerMini(frame, IsWindowVisible(frame.hwnd));
}

bool HasRemoteMini(const WindowRec& window) { return PannerHwnd() && FindManagedClientWindow(window); }

// Edits the proposed change before Windows carries it out: a part that is refused gets its SWP_NO
// flag, and the rest goes through. The size is left as proposed in all cases.
void RestrainPopup(WINDOWPOS& change) {
  // Only while winRestackingHwnd is set, as RestackPopup and winRestackOverlapping hold it, may a
  // pop-up change its place in the z-order.
  if (!winRestackingHwnd) change.flags |= SWP_NOZORDER;
  const WindowRec* window = XWindowFromHwnd(change.hwnd);
  if (!window || (change.flags & SWP_NOMOVE)) return;
  if (LocalWMRunning) {
    // Under the local window manager moves pass, except for input-only windows whose X position is
    // negative in both coordinates.
    if (window->inputOnly() && window->x < 0 && window->y < 0) change.flags |= SWP_NOMOVE;
    return;
  }
  if (winSettingWindowPos) return;
  if (FindManagedClientWindow(*window)) {
    // A change with no width or no height leaves before the flag below is set, so its move is
    // carried out and nothing is requested.
    if (change.cx == 0 || change.cy == 0) return;
    RequestRemoteWMMove(change.hwnd, {change.x, change.y});
  }
  // The window stays where it is even when a move was just requested from the remote window
  // manager.
  change.flags |= SWP_NOMOVE;
}

// Hints speak of the client's size but the change holds the outer size, so each hint is widened by
// the frame before it is compared.
void ApplySizeHints(WINDOWPOS& change, const WindowRec& client) {
  const SizeHints hints = ReadSizeHints(client);
  const FrameMetrics metrics = FrameMetrics::Of(change.hwnd);
  if (hints.minimum) {
    const POINT least = AsPoint(metrics.around(*hints.minimum));
    change.cx = std::max(change.cx, least.x);
    change.cy = std::max(change.cy, least.y);
  }
  if (hints.base && hints.increment) {
    const SIZE base = metrics.around(*hints.base);
    // Cuts the width back to the base plus whole steps: with an outer base of 108 and a step of
    // 10, 135 leaves 7 over and becomes 128. Below the base the remainder is negative, so 85 grows
    // to 88. The test for a positive step also keeps a zero from being divided by.
    if (hints.increment->cx > 0) change.cx -= (change.cx - base.cx) % hints.increment->cx;
    if (hints.increment->cy > 0) change.cy -= (change.cy - base.cy) % hints.increment->cy;
  }
}

// What X shows of a frame: the frame, or the icon window in its icon.
WindowRec& ShownFor(WindowRec& frame) {
  WindowRec* icon = winBorrowedIconWindow(frame);
  return icon ? *icon : frame;
}

// These two move through the X stacking order without their own Windows windows.
bool Wanders(const WindowRec& window) {
  return &window == ExposeWindow || window.localWM.iconKind == LocalWMWindowPriv::IconKind::IsIconWindow;
}

// The frame is not always topmost: its transients stay above it, and its client may have asked to be lowered.
// Frames follow the Windows z-order down to the restacked one; pop-ups keep their X places and mark where the frames
// below them go.
void FollowZOrder(HWND restacked) {
  std::vector<StackStep> steps;
  // Goes from the topmost window down, so the steps are in stacking order and the restacked window
  // is the last. FollowSteps counts on that for its shortcut when only the last one is out of
  // place.
  for (HWND hwnd = GetWindow(restacked, GW_HWNDFIRST); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    WindowRec* window = XWindowFromHwnd(hwnd);
    if (!window || Wanders(*window)) continue;
    const bool frame = !IsPopup(hwnd);
    steps.push_back({frame ? &ShownFor(*window) : window, frame});
    if (hwnd == restacked) break;
  }
  FollowSteps(steps);
}

}  // namespace

void winOnMove(HWND hwnd, POINT origin) {
  WindowRec* window = XWindowFromHwnd(hwnd);
  if (!window) return;
  if (IsPopup(hwnd)) {
    // Restacking set off by the update comes back to winOnWindowPosChanged, which does nothing
    // while PannerSyncing is set.
    const ScopedValue quiet(PannerSyncing, true);
    if (HasRemoteMini(*window)) UpdatePannerMini(*window, window->realized);
  } else if (!IsIconic(hwnd)) {
    const POINT offset = FrameMetrics::Of(hwnd).offset;
    // Windows reports the corner of the client area, while the X frame begins at the outer corner:
    // an origin of (104, 123) with an offset of (4, 23) places the frame at (100, 100).
    ConfigureWindow(*window, {{CWX, origin.x - offset.x}, {CWY, origin.y - offset.y}}, *serverClient);
    ReportFrameChange(*window);
  } else if (WindowRec* icon = winBorrowedIconWindow(*window)) {
    // An icon has no frame around it, so the origin is used as it comes. A minimized frame without
    // a borrowed icon window changes nothing in X.
    ConfigureWindow(*icon, {{CWX, origin.x}, {CWY, origin.y}}, *serverClient);
  }
}

void winOnSize(HWND hwnd, SIZE size) {
  WindowRec* window = XWindowFromHwnd(hwnd);
  // The size of an icon must not reach the X frame, which keeps the size it had before it was
  // minimized.
  if (!window || IsIconic(hwnd)) return;
  if (IsPopup(hwnd)) {
    if (HasRemoteMini(*window)) UpdatePannerMini(*window, true);
    return;
  }
  const SIZE outer = FrameMetrics::Of(hwnd).around(size);
  ConfigureWindow(*window, {{CWWidth, outer.cx}, {CWHeight, outer.cy}}, *serverClient);
  if (WindowRec* client = window->firstChild) {
    // An X window's width and height leave out its border, so both sides come off: 300 with a
    // border of 2 gives 296. X allows no size of zero, hence the floor of 1.
    const int borders = 2 * client->borderWidth;
    ConfigureWindow(*client, {{CWWidth, std::max(size.cx - borders, 1)}, {CWHeight, std::max(size.cy - borders, 1)}},
                    *serverClient);
  }
  ReportFrameChange(*window);
}

void winOnGetMinMaxInfo(HWND hwnd, MINMAXINFO& limits) {
  if (IsPopup(hwnd)) return;
  // Set for frames with or without a client; a client's own maximum replaces it further down, even
  // when that is larger than the screen.
  limits.ptMaxTrackSize =
      windowSettings.bigWindowsAllowed ? POINT{kLargestWindow, kLargestWindow} : AsPoint(ScreenSize());
  const WindowRec* client = FramedClientOf(hwnd);
  if (!client) return;
  const SizeHints hints = ReadSizeHints(*client);
  const FrameMetrics metrics = FrameMetrics::Of(hwnd);
  if (hints.minimum) limits.ptMinTrackSize = AsPoint(metrics.around(*hints.minimum));
  if (hints.maximum) limits.ptMaxTrackSize = AsPoint(metrics.around(*hints.maximum));
}

void winOnWindowPosChanging(WINDOWPOS& change) {
  if (change.hwnd == winRootHwnd) {
    // Whatever place was asked for, the root goes to the bottom and keeps its position.
    change.hwndInsertAfter = HWND_BOTTOM;
    change.flags |= SWP_NOACTIVATE | SWP_NOMOVE;
    return;
  }
  if (IsIconic(change.hwnd)) return;
  if (winFocusEchoOff) change.flags |= SWP_NOZORDER;
  if (IsPopup(change.hwnd)) return RestrainPopup(change);
  const WindowRec* client = FramedClientOf(change.hwnd);
  // Hints apply only to a real change of size, and not to one that shows the window in the same
  // call.
  if (client && !(change.flags & (SWP_NOSIZE | SWP_SHOWWINDOW))) ApplySizeHints(change, *client);
}

void winOnWindowPosChanged(const WINDOWPOS& change) {
  WindowRec* window = XWindowFromHwnd(change.hwnd);
  // Without a change in z-order, or when the window is being hidden, X stacking has nothing to
  // follow.
  if (!window || PannerSyncing || (change.flags & (SWP_NOZORDER | SWP_HIDEWINDOW))) return;
  if (IsPopup(change.hwnd) && LocalWMRunning) return;
  if (!IsPopup(change.hwnd) && !winSuppressXRestack) FollowZOrder(change.hwnd);
  RaisePannerMini(*window);
}

}  // namespace quorix
