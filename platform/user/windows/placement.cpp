#include "platform/user/windows/placement.h"

#include <algorithm>
#include <optional>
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

// What a request would change. Working out first whether it changes anything spares the footprint of a window that
// stays put, which for one under thousands of others costs much.
struct Change {
  RECT rect;
  bool reframed, toggled;
  std::optional<StackPlace> place;

  Change(Window& window, const WINDOWPOS& request)
      : rect(RequestedRect(window.rect, request)),
        reframed((request.flags & SWP_FRAMECHANGED) != 0),
        toggled((request.flags & (window.has(WS_VISIBLE) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW)) != 0),
        place(request.flags & SWP_NOZORDER ? std::nullopt : NewStackPlace(window, request.hwndInsertAfter)) {}

  bool isNothing(const Window& window) const { return rect == window.rect && !reframed && !toggled && !place; }
};

// Changes the record, and rewrites the request as what really happened.
void Apply(Window& window, const Change& change, WINDOWPOS& request) {
  if (change.place) MoveInStack(window, *change.place);
  const RECT& rect = change.rect;
  if (!change.reframed && CornerOf(rect) == CornerOf(window.rect)) request.flags |= SWP_NOMOVE;
  if (!change.reframed && SizeOf(rect) == SizeOf(window.rect)) request.flags |= SWP_NOSIZE;
  if (!change.toggled) request.flags &= ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW);
  request = {request.hwnd, request.hwndInsertAfter, rect.left, rect.top, rect.width(), rect.height(), request.flags};

  MoveWindowRecord(window, rect);
  if (change.toggled) window.style ^= WS_VISIBLE;
  LayoutChanged();
}

// False when the request changes nothing.
bool ApplyAndRepaint(Window& window, WINDOWPOS& request) {
  const Change change(window, request);
  if (change.isNothing(window)) return false;
  // Whoever asks for no redrawing repaints what needs it, so what the window covers need not be worked out.
  if (request.flags & SWP_NOREDRAW) {
    Apply(window, change, request);
    return true;
  }
  const Footprint before(window);
  Apply(window, change, request);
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
