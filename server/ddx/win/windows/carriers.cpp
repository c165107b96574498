/*
 * Gives each child of the X root a Windows window of its own, and keeps the two in step as the X
 * window is created, moved, shown, hidden, reparented and destroyed. Deeper windows normally have
 * no handle and use that of the nearest ancestor that has one. `window.hwnd` leads from X to
 * Windows, and `carried` leads back for the message handlers; both must change together. The
 * server core comes in through the procedures set by winInstallWindowProcs, while winReplaceHwnd
 * and winReparentHwnd exchange a handle during a window's life.
 */
#include "server/ddx/win/windows/carriers.h"

#include <new>
#include <unordered_map>

#include "platform/gdi/region.h"
#include "platform/user/user.h"
#include "server/ddx/win/drawing/copies.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/frames.h"
#include "server/ddx/win/windows/icon_windows.h"
#include "server/ddx/win/windows/messages.h"
#include "server/ddx/win/windows/root_timer.h"
#include "server/dix/display_hooks.h"
#include "server/dix/window_manager_hooks.h"
#include "server/mi/windows/exposures.h"
#include "server/os/dispatch_state.h"
#include "server/os/log.h"

namespace quorix {

// True while the server itself moves or shows a pop-up. SetWindowPos sends its messages before it
// returns, so their handlers can tell such a change from one made by the user.
bool winSettingWindowPos = false;

namespace {

using namespace win16;

// By handle, the top-level window that each Windows window was made for.
std::unordered_map<uint16_t, WindowRec*> carried;

// Not so for the root, nor for an icon window that a frame has borrowed.
bool HasOwnHwnd(const WindowRec& window) { return XWindowFromHwnd(window.hwnd) == &window; }

// An X position is that of the inside, without the border: x = 10 with a border of 2 puts the
// Windows window at 8.
POINT OuterCorner(const WindowRec& window) { return {window.x - window.borderWidth, window.y - window.borderWidth}; }
// The border counts on both sides: a width of 100 with a border of 2 makes 104.
SIZE OuterSize(const WindowRec& window) {
  return {window.width + 2 * window.borderWidth, window.height + 2 * window.borderWidth};
}

// Class and position are set here, whatever the request holds. Messages sent during CreateWindow
// find no X window yet, since the handle is entered in `carried` only afterwards.
void CreateCarrier(WindowRec& window, CREATESTRUCT request) {
  request.className = QuorixWinClass;
  request.position = OuterCorner(window);
  // A client that asks for no place in particular leaves it to Windows.
  if (!(request.style & WS_POPUP) && request.position == POINT{}) request.position = {CW_USEDEFAULT, CW_USEDEFAULT};
  const HWND hwnd = CreateWindow(request);
  // The handle stays null, which winCreateWindow reports as failure.
  if (!hwnd) return;
  try {
    carried[hwnd.value] = &window;
  } catch (const std::bad_alloc&) {
    // Without its entry in `carried` the new window could not be traced back to X, so it must not
    // survive.
    DestroyWindow(hwnd);
    throw;
  }
  window.hwnd = hwnd;
}

void winCreateHwnd(WindowRec& window) {
  // Only the server's own windows, those of client index 0, become framed Windows windows. Client
  // windows and override-redirect ones are bare pop-ups.
  const bool frame = ClientIndexOf(window.id) == 0 && !window.overrideRedirect;
  CreateCarrier(window, {.style = frame ? WS_OVERLAPPEDWINDOW : WS_POPUP, .size = OuterSize(window)});
  if (frame) AppendMenu(GetSystemMenu(window.hwnd), MF_STRING, kCopyWindowCommand, ResString(StringId::CopyWindowItem));
  winUpdateHwndTitle(window);
}

// The messages of its end find no X window behind it. Memory running out half way leaves it carried, for the
// teardown to be tried again.
void winDestroyWindow(WindowRec& window) {
  winForgetIconWindow(window);
  // The root's handle and a borrowed one belong to others, and are not destroyed here.
  if (!HasOwnHwnd(window)) return;
  const HWND hwnd = std::exchange(window.hwnd, {});
  // A reference into an unordered_map survives a rehash, so it stays valid if messages sent below
  // lead to new entries.
  WindowRec*& carrier = carried.at(hwnd.value);
  // Emptied rather than erased, so that the catch block can restore it without allocating memory.
  carrier = nullptr;
  try {
    // A frame that started as an icon has shut others out without ever being mapped.
    if (IsWindowVisible(hwnd)) EnableWindowsBehind(hwnd, true);
    DestroyPannerMini(hwnd);
    DestroyWindow(hwnd);
  } catch (const std::bad_alloc&) {
    // If the Windows window still exists, both directions are restored. If it is gone, the entry
    // must go too, since Windows may give the same handle value to a new window.
    if (IsWindow(hwnd)) {
      window.hwnd = hwnd;
      carrier = &window;
    } else {
      carried.erase(hwnd.value);
    }
    throw;
  }
  carried.erase(hwnd.value);
}

bool winCreateWindow(WindowRec& window) {
  if (!window.parent) window.hwnd = winRootHwnd;
  // The root uses the program's existing window and deeper windows need none, so both succeed
  // without creating anything.
  if (!window.parent || window.parent->parent) return true;
  winCreateHwnd(window);
  if (!LocalWMRunning) window.localWM.savedBorderWidth = window.borderWidth;
  return static_cast<bool>(window.hwnd);
}

void winPositionWindow(WindowRec& window, int, int) {
  if (&window == ExposeWindow) return;
  // Frames are left out: their place is not set from here.
  if (HasOwnHwnd(window) && IsPopup(window.hwnd)) {
    const ScopedValue quiet(winSettingWindowPos, true);
    const POINT corner = OuterCorner(window);
    const SIZE size = OuterSize(window);
    SetWindowPos(window.hwnd, {}, corner.x, corner.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// An InputOnly window stays hidden too: shown, it would hide what lies under it.
bool IsEverShown(const WindowRec& window) {
  return HasOwnHwnd(window) && &window != ExposeWindow && &window != FocusSinkWindow && !window.inputOnly();
}

void winRealizeWindow(WindowRec& window) {
  if (!window.parent) return SetRootWindowMode();
  if (!IsEverShown(window)) return;
  if (IsPopup(window.hwnd)) {
    const ScopedValue quiet(winSettingWindowPos, true);
    // Shown without being activated, since for pop-ups the X focus decides who gets the keyboard.
    SetWindowPos(window.hwnd, {}, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (PannerHwnd() && FindManagedClientWindow(window)) UpdatePannerMini(window, true);
  } else {
    // SW_SHOW also activates the frame, which can raise it. Suppression that is already on stays
    // on, and a transient frame adds its own.
    const ScopedValue quiet(winSuppressXRestack, winSuppressXRestack || (KindOf(window.hwnd) & kTransientFrame));
    ShowWindow(window.hwnd, SW_SHOW);
  }
}

void winUnrealizeWindow(WindowRec& window) {
  if (IsEverShown(window)) {
    // Must happen before hiding, or the windows that this one had shut out would stay disabled
    // with nothing visible to explain it.
    EnableWindowsBehind(window.hwnd, true);
    // While the screen closes, nothing is repainted for each window; winServerReset repaints the
    // whole desktop once.
    if (screenClosing) {
      SetWindowPos(window.hwnd, {}, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    } else {
      ShowWindow(window.hwnd, SW_HIDE);
    }
    UpdatePannerMini(window, false);
  } else if (!window.hwnd && !LocalWMRunning && PannerHwnd()) {
    // A client inside a remote manager's frame has no handle of its own. When it goes, the
    // miniature of the frame around it must go as well.
    WindowRec& top = winTopWindowOf(window);
    if (FindManagedClientWindow(top, true) == &window) UpdatePannerMini(top, false);
  }
}

// The Windows desktop shows through a transparent root. The style decides, not the setting, since a setting poked
// out of range changes nothing on the screen.
bool IsTransparentRoot(const WindowRec& window) {
  return !window.parent && (GetWindowLong(winRootHwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

void winPaintWindow(WindowRec& window, const RegionRec& region, WindowPart part) {
  if (!IsTransparentRoot(window)) miPaintWindow(window, region, part);
}

void winClearToBackground(WindowRec& window, int x, int y, int width, int height, bool exposures) {
  if (!IsTransparentRoot(window)) miClearToBackground(window, x, y, width, height, exposures);
}

void winCopyWindow(WindowRec& window, DDXPointRec oldOrigin, RegionRec& region) {
  if (window.hwnd) return;  // Windows has moved the pixels itself.
  // From the new place back to the old: a move from x = 10 to x = 30 gives dx = -20. The region
  // arrives at the old place, so it is shifted by +20, clipped to what is visible now, and filled
  // from dx away. The caller's region is changed by this.
  const int dx = oldOrigin.x - window.x, dy = oldOrigin.y - window.y;
  miTranslateRegion(region, -dx, -dy);
  RegionRec destination;
  miIntersect(destination, region, window.borderClip);
  winCopyBoxes(window, window, GXcopy, destination, dx, dy);
}

}  // namespace

void winInstallWindowProcs(ScreenRec& screen) {
  screen.CreateWindow = winCreateWindow;
  screen.DestroyWindow = winDestroyWindow;
  screen.PositionWindow = winPositionWindow;
  screen.ChangeWindowAttributes = [](WindowRec&, Mask) {};
  screen.RealizeWindow = winRealizeWindow;
  screen.UnrealizeWindow = winUnrealizeWindow;
  screen.PaintWindowBackground = screen.PaintWindowBorder = winPaintWindow;
  screen.ClearToBackground = winClearToBackground;
  screen.CopyWindow = winCopyWindow;
}

// The climb ends at the root even if that has no handle, so the result's `hwnd` can be null.
WindowRec& winTopWindowOf(WindowRec& window) {
  WindowRec* top = &window;
  while (!top->hwnd && top->parent) top = top->parent;
  return *top;
}

HWND winHwndOfWindow(const WindowRec& window) { return winTopWindowOf(const_cast<WindowRec&>(window)).hwnd; }

// Null for an unknown handle, and also for one of ours whose destruction is under way.
WindowRec* XWindowFromHwnd(HWND hwnd) {
  const auto found = carried.find(hwnd.value);
  return found == carried.end() ? nullptr : found->second;
}

bool IsPopup(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP; }

// Goes by class and not by `carried`, so a window still counts as ours while it is being
// destroyed.
bool IsServerHwnd(HWND hwnd) { return GetClassName(hwnd) == QuorixWinClass; }

RECT winClientRectOnScreen(HWND hwnd) {
  const POINT corner = ClientToScreen(hwnd, {});
  return Moved(GetClientRect(hwnd), corner.x, corner.y);
}

// Windows messages of the old handle no longer reach the X window, and callers must read `hwnd`
// afresh. The new window is placed by CreateCarrier from the X position. If its creation fails,
// winRealizeWindow finds no handle and does nothing.
void winReplaceHwnd(WindowRec& topLevel, uint32_t style, uint32_t exStyle, SIZE size, HWND owner) {
  winDestroyWindow(topLevel);
  CreateCarrier(topLevel, {.style = style, .exStyle = exStyle, .size = size, .parent = owner});
  if (topLevel.realized) winRealizeWindow(topLevel);
}

void winReparentHwnd(WindowRec& window) {
  if (!window.parent) return;
  // Now below another top-level window, it gives up its handle. The title call then climbs to the
  // new ancestor, so a client's name appears on the frame around it.
  if (window.parent->parent) {
    if (!window.hwnd) return;
    winDestroyWindow(window);
    winUpdateHwndTitle(window);
  } else if (!window.hwnd) {
    // It has come up to the root from deeper down, and needs a handle for the first time or again.
    winCreateHwnd(window);
  } else {
    winRaiseHwnd(window);  // It stays a child of the root, but is now the topmost.
  }
}

void winUpdateHwndTitle(WindowRec& window) { SetTitleFromWMName(winHwndOfWindow(window), window); }

void MoveHwnd(HWND hwnd, POINT to) {
  SetWindowPos(hwnd, {}, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SizeHwnd(HWND hwnd, SIZE size) {
  SetWindowPos(hwnd, {}, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quorix
