/*
 * Finds the screen pixels that a window shows by clipping its rectangle to the visible area of
 * each ancestor, and taking out covering siblings and, for drawing, children. The full drawable
 * area is cached in the window with the layout number it was worked out under. ForgetDrawableAreas
 * raises that number, which makes every cache stale at once without a walk over the windows.
 */
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

// Starts above the 0 of a new record, whose empty drawable must not pass for a cached one.
uint64_t presentLayout = 1;

// Takes out of `area` the parent's children from the top down to, but without, `end`.
void SubtractChildren(Region& area, const Window& parent, const Window* end) {
  if (area.empty()) return;
  const RECT client = ClientRectOnScreen(parent);
  VisitChildrenMeeting(parent, Moved(area.bounds(), -client.left, -client.top), end, [&](const Window& child) {
    if (!child.has(WS_VISIBLE) || child.hasEx(WS_EX_TRANSPARENT)) return true;
    const RECT rect = Moved(child.rect, client.left, client.top);
    if (area.intersects(rect)) area -= rect;
    return !area.empty();
  });
}

}  // namespace

Region VisibleArea(const Window& window, const RECT& within) {
  if (!window.parent) return Intersection(window.rect, within);
  const Window& parent = *window.parent;
  if (!window.has(WS_VISIBLE) || parent.has(WS_MINIMIZE)) return {};
  Region area = VisibleArea(parent, within) & Intersection(ClientRectOnScreen(parent), WindowRectOnScreen(window));
  if (window.liesOnDesktop() || window.has(WS_CLIPSIBLINGS)) SubtractChildren(area, parent, &window);
  return area;
}

Region VisibleArea(const Window& window) { return VisibleArea(window, DesktopWindow().rect); }

Region DrawableArea(Window& window, const RECT& within) {
  // The cache was worked out for the whole desktop, so cutting it down is enough.
  if (window.drawableLayout == presentLayout) return window.drawable & within;
  Region area = VisibleArea(window, within) & ClientRectOnScreen(window);
  if (window.has(WS_CLIPCHILDREN) && !window.has(WS_MINIMIZE)) SubtractChildren(area, window, nullptr);
  return area;
}

const Region& DrawableArea(Window& window) {
  if (window.drawableLayout != presentLayout) {
    window.drawable = DrawableArea(window, DesktopWindow().rect);
    window.drawableLayout = presentLayout;
  }
  return window.drawable;
}

void ForgetDrawableAreas() { ++presentLayout; }

}  // namespace win16
