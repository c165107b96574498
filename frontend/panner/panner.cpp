/*
 * Builds the panner window: a toolbar of buttons above a view that shows the whole desktop reduced
 * by the zoom factor. The window's size, the zoom and the desktop's size depend on each other:
 * resizing by the user changes the desktop, while zooming changes the window and leaves the
 * desktop alone. The shared state in panner holds the window handles, the desktop's size and the
 * origin of the visible part, and InitVirtualDesktop must set it up before the panner opens.
 */
#include "frontend/panner/panner.h"

#include <algorithm>

#include "frontend/help.h"
#include "frontend/panner/panner_state.h"
#include "frontend/settings.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/frames.h"
#include "server/ddx/win/windows/messages.h"
#include "server/os/log.h"

namespace quorix {

PannerSettings pannerSettings;
// A null pannerHwnd means closed; desktop size and origin outlast a closing.
PannerState panner;

namespace {

using namespace win16;

// The desktop's size, in screens.
constexpr int kFirstScreens = 2, kMostScreens = 5;
constexpr int kButtonTop = 4, kEnlargeLeft = 4, kReduceLeft = 26, kHelpLeft = 60;

SIZE Screens(int count) { return {count * ScreenSize().cx, count * ScreenSize().cy}; }

HWND CreateChild(HWND parent, uint32_t border, POINT position, SIZE size) {
  return CreateWindow({.className = QuorixWinClass,
                       .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | border,
                       .position = position,
                       .size = size,
                       .parent = parent});
}

void CreateButton(PannerButton id, int left) {
  CreateWindow({.className = "button",
                .style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                .position = {left, kButtonTop},
                .size = {kButtonSize, kButtonSize},
                .parent = panner.toolbarHwnd,
                .id = id});
}

void EnableZoomButtons() {
  // The zoom is a divisor, so the smallest value gives the largest picture.
  EnableWindow(GetDlgItem(panner.toolbarHwnd, kEnlargeButton), pannerSettings.zoom > kSmallestZoom);
  EnableWindow(GetDlgItem(panner.toolbarHwnd, kReduceButton), pannerSettings.zoom < kLargestZoom);
}

void OpenPanner() {
  const SIZE view = Scaled(panner.virtualSize), size = PannerSizeFor(view), screen = ScreenSize();
  const std::string title = ResString(StringId::ExtendedScreenTitle);
  panner.pannerHwnd =
      CreateWindow({.className = QuorixWinClass,
                    .title = title,
                    .style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                    .position = {screen.cx - size.cx - 1, screen.cy - size.cy - 1},
                    .size = size});
  const HMENU menu = GetSystemMenu(panner.pannerHwnd);
  RemoveMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  AppendMenu(menu, MF_SEPARATOR);
  AppendMenu(menu, MF_STRING, kAlwaysOnTopCommand, ResString(StringId::AlwaysOnTopItem));

  // Parents come before children: the buttons are created in the toolbar and the viewport in the
  // view.
  panner.toolbarHwnd = CreateChild(panner.pannerHwnd, WS_BORDER, {}, {view.cx, kToolbarHeight});
  CreateButton(kEnlargeButton, kEnlargeLeft);
  CreateButton(kReduceButton, kReduceLeft);
  if (HelpFileAvailable) CreateButton(kHelpButton, kHelpLeft);
  EnableZoomButtons();
  panner.viewHwnd = CreateChild(panner.pannerHwnd, 0, {0, kToolbarHeight}, view);
  panner.viewportHwnd = CreateChild(panner.viewHwnd, WS_BORDER, {}, Scaled(screen));
  ShowWindow(panner.pannerHwnd, SW_SHOW);
  // Comes last because UpdatePannerMini does nothing until the view exists.
  RefreshPannerMinis();
}

void ResizePannerForZoom() {
  const SIZE screen = ScreenSize(), wanted = PannerSizeFor(Scaled(panner.virtualSize)), most = LargestPannerSize();
  const SIZE size{std::min(wanted.cx, most.cx), std::min(wanted.cy, most.cy)};
  const RECT now = GetWindowRect(panner.pannerHwnd);
  // A window that would now cross the right or bottom edge of the screen is moved back to end one
  // pixel before it; otherwise its corner stays.
  const int x = now.left + size.cx > screen.cx ? screen.cx - size.cx - 1 : now.left;
  const int y = now.top + size.cy > screen.cy ? screen.cy - size.cy - 1 : now.top;
  // Tells PannerResized that this size comes from the zoom. It would otherwise take the new view
  // for a change of the desktop's size.
  const ScopedValue quiet(panner.zooming, true);
  SetWindowPos(panner.pannerHwnd, {}, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

SIZE PannerSizeFor(SIZE view) { return FrameMetrics::Thick().around({view.cx, view.cy + kToolbarHeight}); }

SIZE LargestPannerSize() { return PannerSizeFor(Scaled(Screens(kMostScreens))); }

HWND PannerHwnd() { return panner.pannerHwnd; }

void InitVirtualDesktop() {
  // Drops any earlier handles and starts with a desktop of two screens each way and the origin at
  // zero.
  panner = {.virtualSize = Screens(kFirstScreens)};
  LoadPannerBitmaps();
}

void TogglePanner() {
  // An open panner is brought to the front and stays open. SetPannerOpen then creates one only if
  // there is none.
  if (panner.pannerHwnd) BringWindowToTop(panner.pannerHwnd);
  SetPannerOpen(true);
  SaveExtScreenSettings();
}

void SetPannerOpen(bool open) {
  pannerSettings.open = open;
  if (!open) return ClosePanner();
  if (!panner.pannerHwnd) OpenPanner();
}

void ClosePanner() {
  winFreeDragIcon();
  if (!panner.pannerHwnd) return;
  if (HasRootWindow()) {
    // Must come before the window is destroyed, since the real windows are brought back on screen
    // by moving their minis.
    GatherWindows();
    // The minis are destroyed along with the panner, so each window has to forget its own.
    for (const WindowRec* window = RootWindow().firstChild; window; window = window->nextSib) SetMini(window->hwnd, {});
  }
  // The handles are cleared before the destruction begins, so that messages sent during it find no
  // panner. Only desktop size and origin are carried over.
  DestroyWindow(std::exchange(panner, {panner.virtualSize, panner.origin}).pannerHwnd);
}

void ChangeZoom(int step) {
  const int zoom = std::clamp(pannerSettings.zoom + step, kSmallestZoom, kLargestZoom);
  // At either limit the clamped value equals the old one, and nothing is redrawn or saved.
  if (std::exchange(pannerSettings.zoom, zoom) == zoom) return;
  // The new zoom is already stored, because the sizes and positions computed from here on are
  // scaled by it.
  ResizePannerForZoom();
  RefreshPannerMinis();
  SaveExtScreenSettings();
  EnableZoomButtons();
}

void PannerResized(SIZE size) {
  // A window lower than its toolbar gives a view of height 0 and not a negative one.
  const SIZE view{size.cx, std::max(size.cy - kToolbarHeight, 0)};
  SizeHwnd(panner.toolbarHwnd, {size.cx, kToolbarHeight});
  SizeHwnd(panner.viewHwnd, view);
  if (panner.zooming) return;
  const SIZE before = Scaled(panner.virtualSize);
  // When the view shrinks, minis beyond its new edges are pulled in and take their windows along,
  // so none is left outside the smaller desktop.
  if (view.cx < before.cx || view.cy < before.cy) PlaceMinis(view);
  // The desktop becomes what the view can show: a view 300 wide at zoom 8 stands for 2400 pixels.
  panner.virtualSize = {view.cx * pannerSettings.zoom, view.cy * pannerSettings.zoom};
}

}  // namespace quorix
