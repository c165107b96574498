#include "platform/user/windows/painting.h"

#include <utility>

#include "platform/user/frames/frame_painting.h"
#include "platform/user/look.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

// Spares an idle queue the walk over the tree.
bool somethingMayBeDue = false;

bool IsDrawnAsClassIcon(const Window& window) { return window.has(WS_MINIMIZE) && window.traits().hIcon; }

void ExposeDesktop(Region area) {
  for (Window* window : DesktopWindow().children) {
    if (area.empty()) return;
    if (!window->has(WS_VISIBLE) || !area.intersects(window->rect)) continue;
    ExposeArea(*window, area & window->rect);
    if (!window->hasEx(WS_EX_TRANSPARENT)) area -= window->rect;
  }
  if (!area.empty()) FillColor(ScreenContext({}, area), area.bounds(), COLOR_BACKGROUND);
}

void ExposeChildren(const Window& parent, const Region& area) {
  if (parent.has(WS_MINIMIZE)) return;
  for (Window* child : parent.children) {
    if (child->has(WS_VISIBLE)) ExposeArea(*child, area & WindowRectOnScreen(*child));
  }
}

// Whatever is out of sight now is exposed afresh when it comes back.
void DropHiddenUpdates(Window& window) {
  const RECT client = ClientRectOnScreen(window);
  window.update &= DrawableArea(window).moved(-client.left, -client.top);
}

bool PaintFrameAndCheckClient(Window& window) {
  if (std::exchange(window.frameDue, false)) PaintFrame(window);
  if (!window.update.empty()) DropHiddenUpdates(window);
  return !window.update.empty();
}

HWND FirstToPaintWithin(Window& window) {
  if (!window.has(WS_VISIBLE)) return {};
  if (PaintFrameAndCheckClient(window)) return window.handle;
  for (Window* child : window.children) {
    if (const HWND found = FirstToPaintWithin(*child)) return found;
  }
  return {};
}

void PaintNow(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (window && PaintFrameAndCheckClient(*window)) SendPaint(handle);
}

}  // namespace

void ExposeArea(Window& window, const Region& area) {
  if (area.empty()) return;
  if (!window.parent) return ExposeDesktop(area);
  somethingMayBeDue = true;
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
  window->frameDue = somethingMayBeDue = true;
  InvalidateRect(window->iconTitle);
}

HWND NextWindowToPaint() {
  if (!somethingMayBeDue) return {};
  const HWND found = FirstToPaintWithin(DesktopWindow());
  somethingMayBeDue = static_cast<bool>(found);
  return found;
}

LRESULT SendPaint(HWND handle) {
  if (Window* window = FindWindowRecord(handle)) window->paintBegun = false;
  const LRESULT result = SendMessage(handle, WM_PAINT);
  if (Window* window = FindWindowRecord(handle); window && !window->paintBegun) window->update = {};
  return result;
}

PAINTSTRUCT BeginPaint(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (!window) return {};
  window->paintBegun = true;
  DropHiddenUpdates(*window);
  const Region update = std::exchange(window->update, {});
  const RECT client = ClientRectOnScreen(*window);
  // Without WS_CLIPCHILDREN the window is about to paint over them.
  ExposeChildren(*window, update.moved(client.left, client.top));

  const PAINTSTRUCT paint{GetDC(handle), update.bounds()};
  LimitContext(paint.hdc, update);
  if (std::exchange(window->eraseDue, false)) SendMessage(handle, WM_ERASEBKGND, paint.hdc.value);
  return paint;
}

void EndPaint(HWND window, const PAINTSTRUCT& paint) {
  LimitContext(paint.hdc, std::nullopt);
  ReleaseDC(window, paint.hdc);
}

void InvalidateRect(HWND handle, std::optional<RECT> area, bool erase) {
  Window* window = FindWindowRecord(handle);
  if (!window || !window->parent || IsDrawnAsClassIcon(*window)) return;
  const RECT client = GetClientRect(handle);
  window->update |= Intersection(area.value_or(client), client);
  window->eraseDue |= erase;
  somethingMayBeDue = true;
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
