// Resizing a window. Its own picture and its children's are sorted by gravity, each part is copied to where that
// gravity puts it, and only what no copy supplies is exposed.

#include <array>

#include "include/screen.h"
#include "server/dix/events/sprite.h"
#include "server/dix/windows/layout/geometry.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/layout/stacking.h"
#include "server/dix/windows/layout/validation.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

// What was on the screen before the change, in root coordinates.
struct OldPicture {
  RegionRec intact;                                    // What no copy has overwritten yet.
  RegionRec ownClip;                                   // The window's own part.
  std::array<RegionRec, StaticGravity + 1> byGravity;  // The children's parts, and later the window's too.
  std::optional<RegionRec> border;
};

// How far something with this gravity moves on the screen.
Offset ScreenShift(const GeometryChange& change, uint8_t gravity) {
  const Offset within = GravityTranslate(change, gravity);
  return {change.moved.x + within.x, change.moved.y + within.y};
}

// The part of the old border that needs no repainting.
RegionRec ReusableBorder(const WindowRec& window, const GeometryChange& change) {
  const bool moved = change.moved != Offset{};
  if (moved && (window.hwnd || !window.border.isPixel())) return {};
  return moved || change.dw < 0 || change.dh < 0 ? VisibleBorder(window) : window.borderClip;
}

void UnmapChildrenByGravity(WindowRec& window) {
  ForEachChild(window, StackOrder::TopFirst, [](WindowRec& child) {
    if (child.winGravity == UnmapGravity) UnmapWindow(child, true);
  });
}

OldPicture NoteOldPicture(const WindowRec& window, const GeometryChange& change) {
  OldPicture old{.intact = window.winSize};
  for (const WindowRec* child = window.firstChild; child; child = child->nextSib) {
    if (child->viewable) miRegionAppend(old.byGravity[child->winGravity], child->borderClip);
  }
  for (RegionRec& part : old.byGravity) miRegionValidate(part);
  if (window.bitGravity != ForgetGravity) old.ownClip = window.clipList;
  if (window.borderWidth != 0 && change.resized()) old.border = ReusableBorder(window, change);
  return old;
}

// Cuts a part of the old picture to what will land within `target`.
void KeepWhatLandsIn(RegionRec& part, Offset shift, const RegionRec& target) {
  if (!part.empty()) miIntersect(part, part, Translated(target, -shift.x, -shift.y));
}

void AddOwnPicture(OldPicture& old, const WindowRec& window, const GeometryChange& change) {
  KeepWhatLandsIn(old.ownClip, ScreenShift(change, window.bitGravity), window.clipList);
  for (int later = window.bitGravity + 1; later <= StaticGravity; ++later) {
    miSubtract(old.ownClip, old.ownClip, old.byGravity[later]);
  }
  miUnion(old.byGravity[window.bitGravity], old.byGravity[window.bitGravity], old.ownClip);
}

// Makes everything that a child and its inferiors show exposed, but for `supplied`.
void TranslateValidateRegions(WindowRec& child, const RegionRec& supplied) {
  TraverseTree(child, [&](WindowRec& inferior) {
    if (!inferior.valdata) return Walk::SkipChildren;
    miSubtract(inferior.valdata->exposed, inferior.clipList, supplied);
    miSubtract(inferior.valdata->borderExposed, VisibleBorder(inferior), supplied);
    return Walk::Children;
  });
}

// Takes a copied part, now in its new place, out of the exposures of the windows that have its gravity.
void CreditCopy(WindowRec& window, uint8_t gravity, const RegionRec& copied) {
  RegionRec supplied;
  for (WindowRec* child = window.firstChild; child; child = child->nextSib) {
    if (child->winGravity != gravity) continue;
    miIntersect(supplied, child->borderClip, copied);
    TranslateValidateRegions(*child, supplied);
  }
  if (gravity == window.bitGravity && window.valdata) {
    miSubtract(window.valdata->exposed, window.valdata->exposed, copied);
  }
}

void CopyByGravity(OldPicture& old, WindowRec& window, const GeometryChange& change) {
  RegionRec filled;
  for (uint8_t gravity = NorthWestGravity; gravity <= StaticGravity; ++gravity) {
    const Offset shift = ScreenShift(change, gravity);
    RegionRec& part = old.byGravity[gravity];
    // Windows carries the picture of its own window along in one piece, and has dropped what no longer fits.
    if (window.hwnd && shift != change.moved) part = {};
    if (window.borderWidth != 0) KeepWhatLandsIn(part, shift, window.winSize);
    miIntersect(part, part, old.intact);
    miSubtract(part, part, Translated(filled, -shift.x, -shift.y));

    const RegionRec copied = Translated(part, shift.x, shift.y);
    if (shift != Offset{} && !part.empty()) {
      const DDXPointRec from{static_cast<int16_t>(window.x - shift.x), static_cast<int16_t>(window.y - shift.y)};
      TheScreen().CopyWindow(window, from, part);
    }
    miSubtract(old.intact, old.intact, copied);
    miUnion(filled, filled, copied);
    CreditCopy(window, gravity, copied);
  }
}

// Answers the highest sibling whose place changed.
WindowRec* StoreGeometry(WindowRec& window, wire::Rectangle geometry, const GeometryChange& change,
                         WindowRec* nextSib) {
  window.width = geometry.width;
  window.height = geometry.height;
  PlaceWindow(window, geometry.x, geometry.y);
  ResizeChildrenWinSize(window, change);
  return MoveWindowInStack(window, nextSib);
}

// Reports what the backing store lost together with the window's other exposures.
void ExposeLostBacking(WindowRec& window, RegionRec& lost) {
  if (lost.empty()) return;
  RegionRec exposed = window.valdata ? std::exchange(window.valdata->exposed, {}) : RegionRec();
  TheScreen().WindowExposures(window, exposed, &lost);
}

void ResizeViewable(WindowRec& window, wire::Rectangle geometry, const GeometryChange& change, WindowRec* nextSib) {
  const ScreenRec& screen = TheScreen();
  WindowRec& parent = *window.parent;
  UnmapChildrenByGravity(window);
  OldPicture old = NoteOldPicture(window, change);
  MarkOverlappedWindows(window, &window);

  WindowRec* firstChanged = StoreGeometry(window, geometry, change, nextSib);
  MarkOverlappedWindows(window, firstChanged);
  ValidateRec& mark = AllocValidateRecord(window);
  mark.resized = true;
  mark.borderVisible = std::move(old.border);
  const bool released = CheckSaveUnder(window, firstChanged);
  ValidateMarked(parent, firstChanged, VTOther);
  AllocValidateRecord(window).exposed = window.clipList;

  screen.PositionWindow(window, window.x, window.y);
  RegionRec lost = window.backStorage ? screen.TranslateBackingStore(window) : RegionRec();
  AddOwnPicture(old, window, change);
  CopyByGravity(old, window, change);

  ExposeLostBacking(window, lost);
  HandleExposures(parent);
  if (released) DoChangeSaveUnder(parent, firstChanged);
}

void ResizeHidden(WindowRec& window, wire::Rectangle geometry, const GeometryChange& change, WindowRec* nextSib) {
  const ScreenRec& screen = TheScreen();
  StoreGeometry(window, geometry, change, nextSib);
  screen.PositionWindow(window, window.x, window.y);
  if (!window.backStorage || window.backingStore != Always) return;
  RegionRec lost = screen.TranslateBackingStore(window);
  ExposeLostBacking(window, lost);
}

}  // namespace

void SlideAndSizeWindow(WindowRec& window, wire::Rectangle geometry, WindowRec* nextSib) {
  const auto newX = static_cast<int16_t>(window.parent->x + geometry.x + window.borderWidth);
  const auto newY = static_cast<int16_t>(window.parent->y + geometry.y + window.borderWidth);
  const GeometryChange change{.moved = {newX - window.x, newY - window.y},
                              .dw = geometry.width - window.width,
                              .dh = geometry.height - window.height};
  if (window.viewable) {
    ResizeViewable(window, geometry, change, nextSib);
  } else {
    ResizeHidden(window, geometry, change, nextSib);
  }
  if (window.realized) WindowsRestructured();
}

}  // namespace quorix
