// The panner's windows are of the shared class. Here they are painted, and made to behave as controls.

#include <algorithm>
#include <map>

#include "frontend/help.h"
#include "frontend/panner/panner_state.h"
#include "frontend/settings.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/windows/frames.h"
#include "server/ddx/win/windows/messages.h"

namespace quorix {
namespace {

using namespace win16;

constexpr int kIconBitmapSize = 36;

std::map<std::string_view, Owned<HBITMAP>> bitmaps;
bool ViewportDragging = false;

void DrawBitmap(HDC dc, std::string_view name, int size) {
  const Owned source(CreateCompatibleDC(dc));
  const Selected picture(source, bitmaps[name]);
  BitBlt(dc, 0, 0, size, size, source, 0, 0, SRCCOPY);
}

MessageAnswer Paint(HWND hwnd, HBRUSH brush) {
  const RECT damage = TakeDamage(hwnd);
  const ClassContext context(hwnd);
  SelectObject(context.dc, brush);
  // Around the children, which may have been painted already.
  for (HWND child = GetTopWindow(hwnd); child && !IsIconic(hwnd); child = GetWindow(child, GW_HWNDNEXT)) {
    const POINT origin = ClientToScreen(hwnd, {});
    if (IsWindowVisible(child)) ExcludeClipRect(context.dc, Moved(GetWindowRect(child), -origin.x, -origin.y));
  }
  PatBlt(context.dc, damage.left, damage.top, damage.width(), damage.height(), PATCOPY);
  if (IsIconic(hwnd)) DrawBitmap(context.dc, "VDESKTOP", kIconBitmapSize);
  return 0;
}

std::string_view FaceOf(const DRAWITEMSTRUCT& button) {
  const bool pressed = button.itemState & ODS_SELECTED;
  switch (button.CtlID) {
    case kEnlargeButton:
      if (pannerSettings.zoom == kSmallestZoom) return "ENLARGED";
      return pressed ? "ENLARGES" : "ENLARGEN";
    case kReduceButton:
      if (pannerSettings.zoom == kLargestZoom) return "REDUCED";
      return pressed ? "REDUCES" : "REDUCEN";
    default:
      return pressed ? "VDHELPS" : "VDHELPN";
  }
}

void winOnCommand(WPARAM button) {
  if (button == kEnlargeButton) ChangeZoom(-1);
  if (button == kReduceButton) ChangeZoom(+1);
  if (button == kHelpButton) ShowHelp(HelpContext::ExtendedScreen);
}

void ToggleAlwaysOnTop() {
  const HMENU menu = GetSystemMenu(panner.pannerHwnd);
  const bool wasOnTop = GetMenuState(menu, kAlwaysOnTopCommand, MF_BYCOMMAND).value_or(0) & MF_CHECKED;
  SetWindowPos(panner.pannerHwnd, wasOnTop ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CheckMenuItem(menu, kAlwaysOnTopCommand, wasOnTop ? MF_UNCHECKED : MF_CHECKED);
}

// The panner cannot be made so small that the middle of the viewport leaves it.
void LimitPannerSize(MINMAXINFO& limits) {
  const RECT viewport = RectInView(panner.viewportHwnd);
  const SIZE least = PannerSizeFor({std::max((viewport.left + viewport.right) / 2, viewport.width()),
                                    std::max((viewport.top + viewport.bottom) / 2, viewport.height())});
  const SIZE most = LargestPannerSize();
  limits.ptMinTrackSize = {least.cx, least.cy};
  limits.ptMaxTrackSize = limits.ptMaxSize = {most.cx, most.cy};
}

// Held by the point under the pointer, the viewport then cannot leave the view.
void ClipCursorForViewport() {
  const RECT view = GetWindowRect(panner.viewHwnd), viewport = GetWindowRect(panner.viewportHwnd);
  const POINT grip = GetCursorPos();
  ClipCursor(RECT{view.left + grip.x - viewport.left, view.top + grip.y - viewport.top,
                  view.right - (viewport.right - grip.x) + 1, view.bottom - (viewport.bottom - grip.y) + 1});
}

MessageAnswer OnFrameMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return Paint(hwnd, GetStockObject(LTGRAY_BRUSH));
    case WM_SIZE:
      if (!IsIconic(hwnd)) PannerResized({LOWORD(lParam), HIWORD(lParam)});
      return 0;
    case WM_GETMINMAXINFO:
      LimitPannerSize(FromLParam<MINMAXINFO>(lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam != VK_F1) return std::nullopt;
      ShowHelp(HelpContext::ExtendedScreen);
      return 0;
    case WM_SYSCOMMAND:
      if (wParam == kAlwaysOnTopCommand) ToggleAlwaysOnTop();
      if ((wParam & kSystemCommandMask) != SC_CLOSE) return std::nullopt;
      SetPannerOpen(false);
      SaveExtScreenSettings();
      return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return std::nullopt;
  }
}

// The toolbar and the view.
MessageAnswer OnBackdropMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return Paint(hwnd, GetStockObject(LTGRAY_BRUSH));
    case WM_COMMAND:
      winOnCommand(wParam);
      return 0;
    case WM_DRAWITEM: {
      const auto& button = FromLParam<const DRAWITEMSTRUCT>(lParam);
      DrawBitmap(button.hDC, FaceOf(button), kButtonSize);
      return 1;
    }
    case WM_MOUSEMOVE:
      SetCursor(LoadCursor(IDC_ARROW));
      return 0;
    default:
      return message > WM_MOUSEMOVE && message <= WM_MBUTTONUP ? MessageAnswer(0) : std::nullopt;
  }
}

// The viewport and the minis, which Windows lets the user drag as if by a caption.
MessageAnswer OnMiniMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool viewport = hwnd == panner.viewportHwnd;
  switch (message) {
    case WM_PAINT:
      return Paint(hwnd,
                   Owned(viewport ? CreateSolidBrush(GetSysColor(COLOR_BACKGROUND)) : GetStockObject(WHITE_BRUSH)));
    case WM_NCHITTEST:
      return HTCAPTION;
    case WM_NCLBUTTONDOWN: {
      const ScopedValue dragging(ViewportDragging, viewport);
      DefWindowProc(hwnd, message, wParam, lParam);
      if (viewport) ClipCursor(std::nullopt);
      return 0;
    }
    case WM_GETMINMAXINFO:
      if (viewport && ViewportDragging) ClipCursorForViewport();
      return 0;
    case WM_MOVE:
      PannerWindowMoved(hwnd, {RectInView(hwnd).left, RectInView(hwnd).top});
      return 0;
    case WM_WINDOWPOSCHANGED:
      RestackPannerMini(hwnd);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

void LoadPannerBitmaps() {
  for (const std::string_view name :
       {"VDESKTOP", "ENLARGEN", "ENLARGES", "ENLARGED", "REDUCEN", "REDUCES", "REDUCED", "VDHELPN", "VDHELPS"}) {
    bitmaps[name].reset(LoadBitmap(name));
  }
}

void FreePannerBitmaps() { bitmaps.clear(); }

std::optional<LRESULT> PannerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!panner.pannerHwnd) return std::nullopt;
  if (hwnd == panner.pannerHwnd) return OnFrameMessage(hwnd, message, wParam, lParam);
  if (hwnd == panner.toolbarHwnd || hwnd == panner.viewHwnd) return OnBackdropMessage(hwnd, message, wParam, lParam);
  if (hwnd == panner.viewportHwnd || KindOf(hwnd) == kPannerMini) return OnMiniMessage(hwnd, message, wParam, lParam);
  return std::nullopt;
}

}  // namespace quorix
