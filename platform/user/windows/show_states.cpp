/*
 * Turns show commands into style bits, a remembered rectangle and a placement request. Minimizing,
 * maximizing and restoring change the record first and then call PlaceWindow, which moves,
 * repaints and activates. `normalRect` and `restoresToMaximized` carry the way back from one state
 * to the next, so they are saved before the style bits change. Messages sent on the way may
 * destroy the window, so records are looked up again after them.
 */
#include "platform/user/windows/show_states.h"

#include <algorithm>

#include "platform/user/frames/frame_layout.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/placement.h"

namespace win16 {
namespace {

constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE;
constexpr UINT kQuietly = SWP_NOZORDER | SWP_NOACTIVATE;

// Icons fill rows from the bottom left corner, and pile up in the first cell when the screen is full.
POINT FreeIconPosition(const Window& window) {
  Region taken;
  for (const Window* other : window.parent->children) {
    // The window's own rectangle is left out, or its present place would block a cell. An icon
    // lying across several cells takes them all.
    if (other != &window && other->has(WS_MINIMIZE)) taken |= other->rect;
  }
  const SIZE area = SizeOf(ClientRectOnScreen(*window.parent));
  const auto inCell = [](int left, int top) { return POINT{left + (kIconCell.cx - kIconWindowSize) / 2, top}; };
  for (int top = area.cy - kIconCell.cy; top >= 0; top -= kIconCell.cy) {
    for (int left = 0; left + kIconCell.cx <= area.cx; left += kIconCell.cx) {
      if (!taken.intersects(RectAt({left, top}, kIconCell))) return inCell(left, top);
    }
  }
  return inCell(0, area.cy - kIconCell.cy);
}

void Show(const Window& window, UINT flags) {
  PlaceWindow(
      {.hwnd = window.handle, .flags = flags | kInPlace | SWP_SHOWWINDOW | (window.has(WS_CHILD) ? kQuietly : 0)});
}

// The client area changes with the state, so SWP_FRAMECHANGED forces a full repaint even where the
// rectangle stays the same.
void ShowReframed(HWND window, const RECT& rect, UINT flags = 0) {
  PlaceWindow(
      {window, HWND_TOP, rect.left, rect.top, rect.width(), rect.height(), flags | SWP_SHOWWINDOW | SWP_FRAMECHANGED});
}

void Minimize(Window& window, UINT flags) {
  if (window.has(WS_MINIMIZE)) return Show(window, flags);
  const HWND handle = window.handle;
  ShowReframed(handle, BecomeIcon(window), flags);
  if (flags & SWP_NOACTIVATE) GiveUpActivation(handle);
}

void Maximize(HWND handle) {
  const MINMAXINFO limits = QuerySizeLimits(handle);
  Window* window = FindWindowRecord(handle);
  if (!window) return;
  // An icon's or a maximized window's rectangle must not replace the normal one saved earlier.
  if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) window->normalRect = window->rect;
  window->style = (window->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  // With a full width of 648 at -4 and a track limit of 400, the width is 400 and the left edge -4
  // + 248 / 2 = 120.
  const SIZE size{std::min(limits.ptMaxSize.x, limits.ptMaxTrackSize.x),
                  std::min(limits.ptMaxSize.y, limits.ptMaxTrackSize.y)};
  // A window that may not grow to the full size stays centred where the full one would lie.
  const POINT position{limits.ptMaxPosition.x + (limits.ptMaxSize.x - size.cx) / 2,
                       limits.ptMaxPosition.y + (limits.ptMaxSize.y - size.cy) / 2};
  ShowReframed(handle, RectAt(position, size));
}

// How far the frame's edge reaches in from the window's outside.
int EdgeOf(const Window& window) {
  // The probe starts at 0, so the client's left is the edge's width. An icon is measured by the
  // frame it has when open.
  const RECT probe{0, 0, kSmallestFrame.cx, kSmallestFrame.cy};
  return ClientArea(probe, window.style & ~WS_MINIMIZE, window.exStyle).left;
}

void Restore(Window& window) {
  // WS_MINIMIZE is still set here, which keeps Maximize from saving the icon's rectangle as the
  // normal one.
  if (window.has(WS_MINIMIZE) && window.restoresToMaximized) return Maximize(window.handle);
  if (!(window.style & (WS_MINIMIZE | WS_MAXIMIZE))) return Show(window, 0);
  window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  ShowReframed(window.handle, window.normalRect);
}

void Open(HWND handle, ShowCommand command) {
  const bool wasIcon = IsIconic(handle);
  if (wasIcon && SendMessage(handle, WM_QUERYOPEN) == 0) return;
  Window* window = FindWindowRecord(handle);
  if (!window) return;
  if (command == SW_SHOWMAXIMIZED) {
    Maximize(handle);
  } else {
    Restore(*window);
  }
  // An icon can be active, but it never has the focus.
  if (wasIcon && GetActiveWindow() == handle && !GetFocus()) SetFocus(handle);
}

}  // namespace

// Changes the record but leaves the move to the caller. The window must not be an icon yet, or the
// icon's rectangle would become the normal one.
RECT BecomeIcon(Window& window) {
  window.restoresToMaximized = window.has(WS_MAXIMIZE);
  if (!window.restoresToMaximized) window.normalRect = window.rect;
  window.style = (window.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  const POINT position = window.chosenIconPosition ? *window.chosenIconPosition : FreeIconPosition(window);
  return RectAt(position, {kIconWindowSize, kIconWindowSize});
}

MINMAXINFO QuerySizeLimits(HWND window) {
  const RECT screen = DesktopWindow().rect;
  const Window* record = FindWindowRecord(window);
  const int edge = record ? EdgeOf(*record) : 0;
  // Maximized, the edge lies just beyond the screen, so the caption and the client fill it.
  const POINT full{screen.right + 2 * edge, screen.bottom + 2 * edge};
  // On a screen 640 wide with an edge of 4, the full width is 648, from -4 to 644. The window's
  // handler may overwrite these defaults in place.
  MINMAXINFO limits{
      .ptMaxSize = full,
      .ptMaxPosition = {-edge, -edge},
      .ptMinTrackSize = {kSmallestFrame.cx, kSmallestFrame.cy},
      .ptMaxTrackSize = full,
  };
  SendMessage(window, WM_GETMINMAXINFO, 0, ToLParam(limits));
  return limits;
}

// The result tells whether the window was visible before, not whether the command succeeded. It is
// read first because the record may be gone afterwards.
bool ShowWindow(HWND handle, ShowCommand command) {
  Window* window = FindWindowRecord(handle);
  if (!window || !window->parent) return false;
  const bool wasVisible = window->has(WS_VISIBLE);
  switch (command) {
    case SW_HIDE:
      if (wasVisible) PlaceWindow({.hwnd = handle, .flags = kInPlace | kQuietly | SWP_HIDEWINDOW});
      break;
    case SW_SHOW:
      Show(*window, 0);
      break;
    case SW_SHOWNA:
      Show(*window, kQuietly);
      break;
    case SW_MINIMIZE:
      Minimize(*window, kQuietly);
      break;
    case SW_SHOWMINIMIZED:
      Minimize(*window, 0);
      break;
    case SW_SHOWMAXIMIZED:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      Open(handle, command);
      break;
  }
  return wasVisible;
}

}  // namespace win16
