#include "server/dix/windows/layout/geometry.h"

#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/sprite.h"
#include "server/dix/windows/configure.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/layout/stacking.h"
#include "server/dix/windows/layout/validation.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

void SetBorderSize(WindowRec& window) {
  if (window.borderWidth == 0) {
    window.borderSize = window.winSize;
  } else {
    miIntersect(window.borderSize, RegionRec(window.borderBox()), window.parent->winSize);
  }
  ReindexWindow(window);
}

void FollowParent(WindowRec& window) {
  window.x = static_cast<int16_t>(window.parent->x + window.origin.x);
  window.y = static_cast<int16_t>(window.parent->y + window.origin.y);
  miIntersect(window.winSize, RegionRec(window.insideBox()), window.parent->winSize);
  SetBorderSize(window);
}

void ApplyWinGravity(WindowRec& child, const GeometryChange& change) {
  const Offset shift = GravityTranslate(change, child.winGravity);
  if (shift == Offset{}) return;
  child.origin = {static_cast<int16_t>(child.origin.x + shift.x), static_cast<int16_t>(child.origin.y + shift.y)};
  DeliverEvent(child, wire::GravityNotifyEvent{.type = GravityNotify,
                                               .window = child.id,
                                               .x = static_cast<int16_t>(child.origin.x - child.borderWidth),
                                               .y = static_cast<int16_t>(child.origin.y - child.borderWidth)});
}

// Copies a moved window's picture. A window without a Windows window of its own has no picture where other
// programs' windows hid it; the answer is where those parts have come into view.
RegionRec MovePicture(WindowRec& window, DDXPointRec oldPosition, RegionRec& oldRegion) {
  RegionRec missing;
  if (!window.hwnd) {
    const RegionRec covered = winCoveredRegion(window);
    miIntersect(missing, oldRegion, covered);
    miSubtract(oldRegion, oldRegion, covered);
    miTranslateRegion(missing, window.x - oldPosition.x, window.y - oldPosition.y);
    miIntersect(missing, missing, window.borderClip);
    miSubtract(missing, missing, covered);
  }
  TheScreen().CopyWindow(window, oldPosition, oldRegion);
  return missing;
}

// What lay under a window is not kept across a move: the window gives its save-under up.
bool DropSaveUnders(WindowRec& window, WindowRec* firstChanged) {
  if (!ProvidingSaveUnders()) return false;
  const bool released = std::exchange(window.saveUnder, false) && ChangeSaveUnder(*window.parent, firstChanged);
  ClearDIXSaveUnders(window);
  return released;
}

}  // namespace

Offset GravityTranslate(const GeometryChange& change, uint8_t gravity) {
  if (gravity == StaticGravity) return {-change.moved.x, -change.moved.y};
  if (gravity == ForgetGravity) return {};
  // The compass gravities are numbered row by row, and each step is half the change.
  const int column = (gravity - NorthWestGravity) % 3;
  const int row = (gravity - NorthWestGravity) / 3;
  return {change.dw * column / 2, change.dh * row / 2};
}

void PlaceWindow(WindowRec& window, int x, int y) {
  window.origin = {static_cast<int16_t>(x + window.borderWidth), static_cast<int16_t>(y + window.borderWidth)};
  FollowParent(window);
}

void ResizeChildrenWinSize(WindowRec& window, const GeometryChange& change) {
  TraverseSiblings(window.firstChild, [&](WindowRec& inferior) {
    if (inferior.parent == &window && change.resized()) ApplyWinGravity(inferior, change);
    FollowParent(inferior);
    TheScreen().PositionWindow(inferior, inferior.x, inferior.y);
    return Walk::Children;
  });
}

RegionRec VisibleBorder(const WindowRec& window) { return Difference(window.borderClip, window.winSize); }

void MoveWindow(WindowRec& window, DDXPointRec corner, WindowRec* nextSib, ValidateKind kind) {
  const DDXPointRec oldPosition{window.x, window.y};
  const bool wasViewable = window.viewable;
  RegionRec oldRegion;
  if (wasViewable) {
    oldRegion = window.borderClip;
    MarkOverlappedWindows(window, &window);
  }

  PlaceWindow(window, corner.x, corner.y);
  TheScreen().PositionWindow(window, window.x, window.y);
  WindowRec* firstChanged = MoveWindowInStack(window, nextSib);
  ResizeChildrenWinSize(window, {});

  if (wasViewable) {
    WindowRec& parent = *window.parent;
    MarkOverlappedWindows(window, firstChanged);
    const bool released = DropSaveUnders(window, firstChanged);
    ValidateMarked(parent, nullptr, kind);
    const RegionRec missing = MovePicture(window, oldPosition, oldRegion);
    HandleExposures(parent);
    if (!missing.empty()) ExposeRegionWithExposeWindow(winHwndOfWindow(window), missing);
    if (released) DoChangeSaveUnder(parent, firstChanged);
  }
  if (window.realized) WindowsRestructured();
}

void ChangeBorderWidth(WindowRec& window, uint16_t width) {
  const uint16_t oldWidth = window.borderWidth;
  if (width == oldWidth) return;
  const bool wasViewable = window.viewable;

  // The windows to mark are those that the wider of the two borders overlaps.
  if (wasViewable && width < oldWidth) MarkOverlappedWindows(window, &window);
  window.borderWidth = width;
  SetBorderSize(window);
  TheScreen().PositionWindow(window, window.x, window.y);

  if (wasViewable) {
    if (width > oldWidth) {
      MarkOverlappedWindows(window, &window);
      if (oldWidth != 0) AllocValidateRecord(window).borderVisible = VisibleBorder(window);
    }
    const bool released = CheckSaveUnder(window, window.nextSib);
    ValidateAndExpose(*window.parent, &window, VTOther);
    if (released) DoChangeSaveUnder(*window.parent, window.nextSib);
  }
  if (window.realized) WindowsRestructured();
}

}  // namespace quorix
