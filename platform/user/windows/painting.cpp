#include "platform/user/windows/painting.h"

#include <deque>
#include <new>
#include <optional>
#include <utility>

#include "platform/kernel/event_loop.h"
#include "platform/user/frames/frame_painting.h"
#include "platform/user/look.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

// The windows that may have something to paint, in the order they came due. Among thousands of windows a walk over the
// tree for each paint would cost more than the painting.
std::deque<HWND> mayBeDue;

void NoteDue(Window& window) {
  if (!std::exchange(window.listedAsDue, true)) mayBeDue.push_back(window.handle);
}

bool ShowsWithItsAncestors(const Window& window) {
  for (const Window* shown = &window; shown; shown = shown->parent) {
    if (!shown->has(WS_VISIBLE)) return false;
  }
  return true;
}

bool IsDrawnAsClassIcon(const Window& window) { return window.has(WS_MINIMIZE) && window.traits().hIcon; }

void ExposeDesktop(Region area) {
  VisitChildrenMeeting(DesktopWindow(), area.bounds(), nullptr, [&](Window& window) {
    if (!window.has(WS_VISIBLE) || !area.intersects(window.rect)) return true;
    ExposeArea(window, area & window.rect);
    if (!window.hasEx(WS_EX_TRANSPARENT)) area -= window.rect;
    return !area.empty();
  });
  if (!area.empty()) FillColor(ScreenContext({}, area), area.bounds(), COLOR_BACKGROUND);
}

void ExposeChildren(const Window& parent, const Region& area) {
  if (parent.has(WS_MINIMIZE) || area.empty()) return;
  const RECT client = ClientRectOnScreen(parent);
  VisitChildrenMeeting(parent, Moved(area.bounds(), -client.left, -client.top), nullptr, [&](Window& child) {
    if (child.has(WS_VISIBLE)) ExposeArea(child, area & WindowRectOnScreen(child));
    return true;
  });
}

// Whatever is out of sight now is exposed afresh when it comes back.
void DropHiddenUpdates(Window& window) {
  const RECT client = ClientRectOnScreen(window);
  window.update &=
      DrawableArea(window, Moved(window.update.bounds(), client.left, client.top)).moved(-client.left, -client.top);
}

// For a paint that could not begin. What came due meanwhile is kept too, when there is memory for that.
void KeepUpdate(Window& window, Region update, bool erase) {
  window.eraseDue |= erase;
  if (window.update.empty()) {
    window.update = std::move(update);
  } else {
    window.update |= update;
  }
}

// Memory ran out working out a paint, which waits, kept whole, until something has happened since: a wait has ended,
// or a poll has found something, as it does while a busy program is fed work. Trying again at once would fail again,
// and keep the program from the work that may give memory back.
std::optional<uint64_t> paintsPutOffAt;  // The polls that had found something by then.

bool PaintFrameAndCheckClient(Window& window) {
  if (std::exchange(window.frameDue, false)) {
    try {
      PaintFrame(window);
    } catch (const std::bad_alloc&) {
      window.frameDue = true;
      throw;
    }
  }
  if (!window.update.empty()) DropHiddenUpdates(window);
  return !window.update.empty();
}

void PaintNow(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (window && PaintFrameAndCheckClient(*window)) SendPaint(handle);
}

}  // namespace

void ExposeArea(Window& window, const Region& area) {
  if (area.empty()) return;
  if (!window.parent) return ExposeDesktop(area);
  NoteDue(window);
  const RECT client = IsDrawnAsClassIcon(window) ? RECT{} : ClientRectOnScreen(window);
  const Region inside = area & client;
  if (inside != area) window.frameDue = true;
  if (inside.empty()) return;
  window.update |= inside.moved(-client.left, -client.top);
  window.eraseDue = true;
  ExposeChildren(window, inside);
}

void InvalidateFrame(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (!window) return;
  window->frameDue = true;
  NoteDue(*window);
  InvalidateRect(window->iconTitle);
}

// A window stays listed until it has nothing left to paint. One out of sight is dropped: showing it exposes it again.
HWND NextWindowToPaint() {
  if (paintsPutOffAt == PollsThatFoundSomething()) return {};
  paintsPutOffAt.reset();
  try {
    while (!mayBeDue.empty()) {
      const HWND handle = mayBeDue.front();
      Window* window = FindWindowRecord(handle);
      if (window && window->listedAsDue && ShowsWithItsAncestors(*window) && PaintFrameAndCheckClient(*window))
        return handle;
      if (window) window->listedAsDue = false;
      mayBeDue.pop_front();
    }
  } catch (const std::bad_alloc&) {
    paintsPutOffAt = PollsThatFoundSomething();
  }
  return {};
}

void ResumePutOffPaints() { paintsPutOffAt.reset(); }

LRESULT SendPaint(HWND handle) {
  if (Window* window = FindWindowRecord(handle)) window->paintBegun = false;
  const LRESULT result = SendMessage(handle, WM_PAINT);
  if (Window* window = FindWindowRecord(handle); window && !window->paintBegun) window->update = {};
  return result;
}

// Memory running out on the way keeps the update for a later paint, and gives the context back.
PAINTSTRUCT BeginPaint(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (!window) return {};
  window->paintBegun = true;
  DropHiddenUpdates(*window);
  const RECT client = ClientRectOnScreen(*window);
  // Without WS_CLIPCHILDREN the window is about to paint over them.
  ExposeChildren(*window, window->update.moved(client.left, client.top));

  const PAINTSTRUCT paint{GetDC(handle), window->update.bounds()};
  Region update;
  bool erase = false;
  try {
    LimitContext(paint.hdc, window->update);
    update = std::exchange(window->update, {});
    erase = std::exchange(window->eraseDue, false);
    if (erase) SendMessage(handle, WM_ERASEBKGND, paint.hdc.value);
  } catch (const std::bad_alloc&) {
    EndPaint(handle, paint);
    if (Window* left = FindWindowRecord(handle)) KeepUpdate(*left, std::move(update), erase);
    throw;
  }
  return paint;
}

void EndPaint(HWND window, const PAINTSTRUCT& paint) noexcept {
  Unlimit(paint.hdc);
  ReleaseDC(window, paint.hdc);
}

void InvalidateRect(HWND handle, std::optional<RECT> area, bool erase) {
  Window* window = FindWindowRecord(handle);
  if (window && !window->parent) return ExposeArea(*window, Intersection(area.value_or(window->rect), window->rect));
  if (!window || IsDrawnAsClassIcon(*window)) return;
  const RECT client = GetClientRect(handle);
  window->update |= Intersection(area.value_or(client), client);
  window->eraseDue |= erase;
  NoteDue(*window);
}

void ValidateRect(HWND handle, std::optional<RECT> area) {
  Window* window = FindWindowRecord(handle);
  if (window && !window->update.empty()) window->update -= area.value_or(window->update.bounds());
}

void UpdateWindow(HWND handle) {
  PaintNow(handle);
  if (const Window* window = FindWindowRecord(handle)) {
    for (const HWND child : ChildrenOf(*window)) UpdateWindow(child);
  }
}

void RedrawWindow(HWND window, UINT flags) {
  if (flags & RDW_INVALIDATE) InvalidateRect(window);
  if (!(flags & RDW_UPDATENOW)) return;
  if (flags & RDW_NOCHILDREN) return PaintNow(window);
  UpdateWindow(window);
}

}  // namespace win16
