#include "platform/user/windows/placement.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/window_support.h"
#include "platform/user/frames/icon_titles.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/stacking.h"
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

// What a window takes up on the screen.
struct Footprint {
  RECT whole, client;
  Region visible;

  explicit Footprint(const Window& window)
      : whole(WindowRectOnScreen(window)), client(ClientRectOnScreen(window)), visible(VisibleArea(window)) {}
};

RECT RequestedRect(const RECT& present, const WINDOWPOS& request) {
  return RectAt(request.flags & SWP_NOMOVE ? CornerOf(present) : POINT{request.x, request.y},
                request.flags & SWP_NOSIZE ? SizeOf(present) : SIZE{std::max(request.cx, 0), std::max(request.cy, 0)});
}

// Gives the part of the window's new area that already shows the right thing.
Region CarryPixels(const Footprint& before, const Footprint& after) {
  const int dx = after.whole.left - before.whole.left, dy = after.whole.top - before.whole.top;
  Region kept = before.visible.moved(dx, dy) & after.visible;
  if (SizeOf(before.whole) != SizeOf(after.whole)) kept &= Intersection(Moved(before.client, dx, dy), after.client);
  if (dx != 0 || dy != 0) MoveScreenPixels(kept, dx, dy);
  return kept;
}

// Changes the record, and rewrites the request as what really happened. False when that is nothing.
bool Apply(Window& window, WINDOWPOS& request) {
  const RECT rect = RequestedRect(window.rect, request);
  const bool reframed = (request.flags & SWP_FRAMECHANGED) != 0;
  const bool toggled = (request.flags & (window.has(WS_VISIBLE) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW)) != 0;
  const bool restacked = !(request.flags & SWP_NOZORDER) && Restack(window, request.hwndInsertAfter);
  if (rect == window.rect && !reframed && !toggled && !restacked) return false;

  if (!reframed && CornerOf(rect) == CornerOf(window.rect)) request.flags |= SWP_NOMOVE;
  if (!reframed && SizeOf(rect) == SizeOf(window.rect)) request.flags |= SWP_NOSIZE;
  if (!toggled) request.flags &= ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW);
  request = {request.hwnd, request.hwndInsertAfter, rect.left, rect.top, rect.width(), rect.height(), request.flags};

  MoveWindowRecord(window, rect);
  if (toggled) window.style ^= WS_VISIBLE;
  LayoutChanged();
  return true;
}

bool ApplyAndRepaint(Window& window, WINDOWPOS& request) {
  // Whoever asks for no redrawing repaints what needs it, so what the window covers need not be worked out.
  if (request.flags & SWP_NOREDRAW) return Apply(window, request);
  const Footprint before(window);
  if (!Apply(window, request)) return false;
  const Footprint after(window);
  const bool keepsPixels = !(request.flags & SWP_FRAMECHANGED) && !window.hasEx(WS_EX_TRANSPARENT);
  const Region kept = keepsPixels ? CarryPixels(before, after) : Region();
  ExposeArea(*window.parent, (before.visible | after.visible) - kept);
  return true;
}

void Announce(const WINDOWPOS& outcome) {
  SendMessage(outcome.hwnd, WM_WINDOWPOSCHANGED, 0, ToLParam(outcome));
  Window* window = FindWindowRecord(outcome.hwnd);
  if (window && window->has(WS_VISIBLE) && std::exchange(window->owesGeometry, false)) {
    SendSize(outcome.hwnd);
    SendMove(outcome.hwnd);
  }
  if (!(outcome.flags & SWP_NOZORDER)) RaiseOwnedWindows(outcome.hwnd);
  UpdateIconTitle(outcome.hwnd);
}

}  // namespace

bool PlaceWindow(WINDOWPOS request) {
  const HWND handle = request.hwnd;
  SendMessage(handle, WM_WINDOWPOSCHANGING, 0, ToLParam(request));
  Window* window = FindWindowRecord(handle);
  if (!window || !window->parent) return false;

  // Handlers answer a change by restacking the window, and count on silence when it is in place already.
  if (ApplyAndRepaint(*window, request)) Announce(request);

  if (request.flags & SWP_HIDEWINDOW) {
    GiveUpActivation(handle);
  } else if (!(request.flags & SWP_NOACTIVATE) && IsWindowVisible(handle)) {
    Activate(handle, WA_ACTIVE, request.flags & SWP_NOZORDER ? Raise::Yes : Raise::No);
  }
  return true;
}

bool SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WINDOWPOS request{handle, insertAfter, x, y, width, height, flags};
  if (Window* window = FindWindowRecord(handle); window && window->has(WS_MINIMIZE)) {
    window->normalRect = RequestedRect(window->normalRect, request);
    request.flags |= SWP_NOMOVE | SWP_NOSIZE;
  }
  return PlaceWindow(request);
}

bool MoveWindow(HWND window, int x, int y, int width, int height) {
  return SetWindowPos(window, {}, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void SendSize(HWND window) {
  const RECT client = GetClientRect(window);
  const WPARAM openState = IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  const WPARAM state = IsIconic(window) ? SIZE_MINIMIZED : openState;
  SendMessage(window, WM_SIZE, state, MAKELPARAM(client.right, client.bottom));
}

void SendMove(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (!window || !window->parent) return;
  const POINT origin = ScreenToClient(window->parent->handle, ClientToScreen(handle, {}));
  SendMessage(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

}  // namespace win16
