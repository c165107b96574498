// The miniature of each top-level window, and the viewport. Both follow the desktop, and the desktop follows them.

#include <algorithm>
#include <vector>

#include "frontend/panner/panner_state.h"
#include "frontend/window_manager/remote_wm.h"
#include "platform/gdi/region.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/frames.h"
#include "server/dix/clients.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/configure.h"

namespace quorix {

// True while the panner moves a batch of windows. UpdatePannerMini then leaves the stacking order
// alone, and RestackPannerMini does nothing.
bool PannerSyncing = false;

namespace {

using namespace win16;

// A mini counts as outside a bound from kEdgeMargin before it. It is then put kPullIn inside, and one that was outside
// both bounds kPullAlong from the corner.
constexpr int kEdgeMargin = 5, kPullIn = 10, kPullAlong = 35;

void PlaceViewport(POINT at) {
  // The flags mark the move as our own. Without miniMoving, PannerWindowMoved would take it for a
  // drag by the user and scroll the desktop again.
  const ScopedValue moving(panner.miniMoving, true), placing(panner.miniPlacing, true);
  const SIZE size = Scaled(ScreenSize());
  // The viewport goes to the bottom so that the minis inside its area stay visible and can be
  // reached.
  SetWindowPos(panner.viewportHwnd, HWND_BOTTOM, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
}

HWND CreateMini(HWND real) {
  const HWND mini = CreateWindow({.className = QuorixWinClass,
                                  .style = WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER,
                                  .size = {1, 1},
                                  .parent = panner.viewHwnd});
  // Mini and real window are linked both ways: PartnerOf leads from the mini to the window, MiniOf
  // back. The mini starts hidden at 1 by 1 until UpdatePannerMini places it.
  SetKind(mini, kPannerMini, real);
  SetMini(real, mini);
  return mini;
}

void MoveRealWindow(HWND real, POINT to) {
  if (LocalWMRunning) {
    // A remote window manager decides on positions itself, so it is asked and the window is not
    // moved behind its back.
    MoveHwnd(real, to);
  } else {
    RequestRemoteWMMove(real, to);
  }
}

void ShiftWindows(int dx, int dy) {
  const ScopedValue quiet(PannerSyncing, true);
  EnumWindows([&](HWND hwnd) {
    // Returning true keeps the enumeration going; windows without an X window and icons are passed
    // over.
    if (!XWindowFromHwnd(hwnd) || IsIconic(hwnd)) return true;
    // Under the local manager visible windows scroll, except popups; under a remote one only those
    // that have a mini do.
    const bool scrolls = LocalWMRunning ? IsWindowVisible(hwnd) && !IsPopup(hwnd) : static_cast<bool>(MiniOf(hwnd));
    const RECT area = GetWindowRect(hwnd);
    if (scrolls) MoveRealWindow(hwnd, {area.left + dx, area.top + dy});
    return true;
  });
}

void ScrollDesktop(POINT wanted) {
  const SIZE screen = ScreenSize();
  // The origin stays between 0 and the desktop size less one screen, and 0 wins if the desktop is
  // smaller than the screen. With a 1024-pixel screen and a 2048-pixel desktop, a wanted x of 1500
  // becomes 1024.
  const POINT origin{std::max(std::min(wanted.x, panner.virtualSize.cx - screen.cx), 0),
                     std::max(std::min(wanted.y, panner.virtualSize.cy - screen.cy), 0)};
  const POINT before = std::exchange(panner.origin, origin);
  // The viewport already stands where the user dropped it, so it is put back only when the
  // position had to be limited.
  if (origin != wanted) {
    // Rounded up where it met the far edge, so that the viewport touches that edge.
    const POINT at = Scaled(origin);
    PlaceViewport({at.x + (origin.x != 0 && origin.x != wanted.x), at.y + (origin.y != 0 && origin.y != wanted.y)});
  }
  // Windows move against the scroll: an origin going from 0 to 1024 shifts them by -1024.
  if (origin != before) ShiftWindows(before.x - origin.x, before.y - origin.y);
}

POINT PulledInside(POINT at, int right, int bottom) {
  // With bounds of 200 and 150, a mini at (300, 20) is past the right one only and goes to (190,
  // 20).
  const bool pastRight = at.x >= right - kEdgeMargin, pastBottom = at.y >= bottom - kEdgeMargin;
  if (!pastRight || !pastBottom) return {pastRight ? right - kPullIn : at.x, pastBottom ? bottom - kPullIn : at.y};
  // Past both bounds, the larger overshoot picks the edge to sit at. With bounds of 200 and 150, a
  // mini at (300, 160) is over by 100 and by 10 and goes to (190, 115); the other case gives (165,
  // 140).
  if (at.x - right >= at.y - bottom) return {right - kPullIn, bottom - kPullAlong};
  return {right - kPullAlong, bottom - kPullIn};
}

// Each move comes back as WM_MOVE and takes the real window along.
template <class Placer>
void MoveMinis(Placer place) {
  // The handles are collected first, so that whatever the moves set off cannot disturb the walk
  // along the siblings.
  std::vector<HWND> minis;
  for (HWND child = GetTopWindow(panner.viewHwnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (KindOf(child) == kPannerMini) minis.push_back(child);
  }
  const ScopedValue keepOrder(PannerSyncing, true);
  for (const HWND mini : minis) {
    const RECT area = RectInView(mini);
    const POINT at{area.left, area.top}, to = place(at);
    if (to != at) MoveHwnd(mini, to);
  }
}

// The remote manager's iconified clients have no minis to pull them in.
void GatherUnmappedClients() {
  // The offset leaves room for the frame around the client. With a screen of 1024, a width of 300
  // and an offset of 4, a client at -50 goes to 4 and one at 1500 to 1024 - 300 - 4 = 720; one
  // that starts on the screen stays.
  const auto onScreen = [](int at, int size, int offset, int screen) {
    if (at < 0) return offset;
    return at >= screen ? screen - size - offset : at;
  };
  for (WindowRec* client : RemoteWMClient->saveSet.members()) {
    // Realized clients have minis and were moved through them.
    if (client->realized || !client->parent) continue;
    const POINT offset = OffsetInFrame(*client);
    const POINT to{onScreen(client->x, client->width, offset.x, ScreenSize().cx),
                   onScreen(client->y, client->height, offset.y, ScreenSize().cy)};
    if (to != POINT{client->x, client->y}) SendRemoteMoveRequest(*client, to);
  }
}

}  // namespace

RECT RectInView(HWND child) {
  // Window rectangles are in screen coordinates, while children are placed relative to the view's
  // client area.
  const POINT origin = ClientToScreen(panner.viewHwnd, {});
  return Moved(GetWindowRect(child), -origin.x, -origin.y);
}

void UpdatePannerMini(WindowRec& window, bool show) {
  // Without an open panner there is nothing to keep up to date; OpenPanner draws all minis afresh.
  if (!panner.viewHwnd) return;
  // The mini is following its window here. If the move counted as the user's, it would be sent
  // back to the real window, rounded to the zoom.
  const ScopedValue moving(panner.miniMoving, true), placing(panner.miniPlacing, true);
  HWND mini = MiniOf(window.hwnd);
  if (!show) {
    ShowWindow(mini, SW_HIDE);
    return;
  }
  if (!mini) mini = CreateMini(window.hwnd);
  // Window positions are relative to the screen, so adding the origin gives the place on the whole
  // desktop before scaling.
  const POINT at = Scaled(POINT{window.x + panner.origin.x, window.y + panner.origin.y});
  const SIZE size = Scaled(SIZE{window.width, window.height});
  SetWindowPos(mini, HWND_TOP, at.x, at.y, size.cx, size.cy,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | (PannerSyncing ? SWP_NOZORDER : 0));
}

void RaisePannerMini(WindowRec& window) {
  const ScopedValue placing(panner.miniPlacing, true);
  if (window.realized) RestackHwnd(MiniOf(window.hwnd), HWND_TOP);
}

void DestroyPannerMini(HWND hwnd) {
  DestroyWindow(MiniOf(hwnd));
  SetMini(hwnd, {});
}

void RefreshPannerMinis() {
  // From the bottom up, since each goes on top.
  for (WindowRec* window = HasRootWindow() ? RootWindow().lastChild : nullptr; window; window = window->prevSib) {
    if (!window->realized || !IsWindowVisible(window->hwnd) || IsIconic(window->hwnd)) continue;
    // Under a remote manager only frames that hold a managed client get a mini.
    if (LocalWMRunning || FindManagedClientWindow(*window)) UpdatePannerMini(*window, true);
  }
  PlaceViewport(Scaled(panner.origin));
}

void PannerWindowMoved(HWND hwnd, POINT position) {
  if (panner.miniMoving) return;
  // The reverse of UpdatePannerMini. At zoom 10 with the origin at 1000, a mini dropped at 120
  // means 1200 on the desktop, so its window goes to 200 on the screen.
  const POINT onDesktop{position.x * pannerSettings.zoom, position.y * pannerSettings.zoom};
  if (hwnd == panner.viewportHwnd) return ScrollDesktop(onDesktop);
  MoveRealWindow(PartnerOf(hwnd), {onDesktop.x - panner.origin.x, onDesktop.y - panner.origin.y});
}

void RestackPannerMini(HWND hwnd) {
  if (PannerSyncing || panner.miniPlacing) return;
  // Restacking from here can bring the same notification again; the flag stops it at the test
  // above.
  const ScopedValue placing(panner.miniPlacing, true);
  // A click may raise the viewport above the minis, so it is sent back down.
  if (hwnd == panner.viewportHwnd) return RestackHwnd(hwnd, HWND_BOTTOM);
  if (LocalWMRunning) return RestackHwnd(PartnerOf(hwnd), HWND_TOP);
  // The core turns this into a request to the remote manager.
  const WindowRec* frame = XWindowFromHwnd(PartnerOf(hwnd));
  if (WindowRec* client = frame ? FindManagedClientWindow(*frame) : nullptr)
    ConfigureWindow(*client, {{CWStackMode, Above}}, *serverClient);
}

void PlaceMinis(SIZE view) {
  MoveMinis([view](POINT at) { return PulledInside(at, view.cx, view.cy); });
}

void GatherWindows() {
  const RECT visible = RectInView(panner.viewportHwnd);
  MoveMinis([&](POINT at) {
    // The left and top are limited to the viewport first, then the right and bottom are pulled in.
    // Since the real windows follow their minis, they end up on the visible screen.
    return PulledInside({std::max(at.x, visible.left), std::max(at.y, visible.top)}, visible.right, visible.bottom);
  });
  if (RemoteWMClient) GatherUnmappedClients();
}

}  // namespace quorix
