/*
 * Chooses a window's place among its siblings and moves it there. WhereDoIGoInTheStack and
 * WindowToCirculate only choose; MoveWindowInStack relinks the window and has the Windows z-order
 * follow; ReflectStackChange adds the marking, save-under check and validation that a viewable
 * window needs. The occlusion tests use the parent's child index when there is one, and otherwise
 * walk the sibling list.
 */
#include "server/dix/windows/layout/stacking.h"

#include "server/dix/display_hooks.h"
#include "server/dix/events/sprite.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/layout/validation.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

// Boxes are half open: one that spans 0 to 10 does not meet one that spans 10 to 20.
bool MappedWindowOverlaps(const WindowRec& window, BoxRec box) {
  const BoxRec own = window.borderBox();
  return window.mapped && own.x1 < box.x2 && box.x1 < own.x2 && own.y1 < box.y2 && box.y1 < own.y2;
}

// Among many siblings the index finds the few that the box meets.
template <class Wanted>
bool AnyIndexedSiblingOverlaps(const WindowRec& window, BoxRec box, Wanted wanted) {
  bool found = false;
  ForEachChildMeeting(*window.parent, box, [&](const WindowRec& other) {
    found = found || (&other != &window && wanted(other) && MappedWindowOverlaps(other, box));
  });
  return found;
}

bool AnyWindowOverlapsMe(const WindowRec& window, BoxRec box) {
  // The head and whatever lies above it do not count as overlapping; both branches below keep to
  // that.
  const WindowRec* head = RealChildHead(*window.parent);
  if (window.parent->childIndex) {
    return AnyIndexedSiblingOverlaps(window, box, [&](const WindowRec& other) {
      return IsAbove(other, window) && (!head || IsAbove(*head, other));
    });
  }
  for (const WindowRec* above = window.prevSib; above && above != head; above = above->prevSib) {
    if (MappedWindowOverlaps(*above, box)) return true;
  }
  return false;
}

bool IOverlapAnyWindow(const WindowRec& window, BoxRec box) {
  if (window.parent->childIndex) {
    return AnyIndexedSiblingOverlaps(window, box, [&](const WindowRec& other) { return IsAbove(window, other); });
  }
  for (const WindowRec* below = window.nextSib; below; below = below->nextSib) {
    if (MappedWindowOverlaps(*below, box)) return true;
  }
  return false;
}

// `other` may be null.
WindowRec* HigherOf(WindowRec& window, WindowRec* other) { return other && IsAbove(*other, window) ? other : &window; }

// The modes that depend on occlusion. A named sibling counts whether or not it is mapped, as old clients expect.
WindowRec* PlaceByOcclusion(WindowRec& window, WindowRec* sibling, BoxRec box, uint8_t stackMode) {
  const bool meetsSibling = sibling && miRectIn(sibling->borderSize, box) != Overlap::Out;
  const bool siblingAbove = sibling && HigherOf(window, sibling) == sibling;
  // Opposite passes both mode tests, and raising is tried first. With a named sibling the other
  // windows are not looked at.
  if (stackMode != BottomIf && (sibling ? meetsSibling && siblingAbove : AnyWindowOverlapsMe(window, box))) {
    return TopChild(*window.parent);
  }
  if (stackMode != TopIf && (sibling ? meetsSibling && !siblingAbove : IOverlapAnyWindow(window, box))) return nullptr;
  return window.nextSib;
}

void FollowWithHwnd(WindowRec& window) {
  if (&window == ExposeWindow) return;
  // The links are already the new ones here. An only child is treated as the lowest, as that test
  // comes first.
  if (!window.nextSib) {
    winLowerHwnd(window);
  } else if (!window.prevSib) {
    winRaiseHwnd(window);
  } else {
    winRestackHwndAbove(window, *window.nextSib);
  }
}

}  // namespace

WindowRec* WhereDoIGoInTheStack(WindowRec& window, WindowRec* sibling, BoxRec box, uint8_t stackMode) {
  WindowRec* place = nullptr;
  if (stackMode == Above) {
    place = sibling ? sibling : TopChild(*window.parent);
  } else if (stackMode == Below) {
    place = sibling ? sibling->nextSib : nullptr;
  } else {
    place = PlaceByOcclusion(window, sibling, box, stackMode);
  }
  // A window cannot be placed above itself. One that is already on top and gets Above without a
  // sibling keeps its present place.
  return place == &window ? window.nextSib : place;
}

WindowRec* WindowToCirculate(const WindowRec& parent, uint8_t direction) {
  if (direction == RaiseLowest) {
    // With no head the bound is null, and the loop ends after the top child.
    for (WindowRec* child = parent.lastChild; child != RealChildHead(parent); child = child->prevSib) {
      if (child->mapped && AnyWindowOverlapsMe(*child, child->borderBox())) return child;
    }
    return nullptr;
  }
  for (WindowRec* child = TopChild(parent); child; child = child->nextSib) {
    if (child->mapped && IOverlapAnyWindow(*child, child->borderBox())) return child;
  }
  return nullptr;
}

WindowRec* MoveWindowInStack(WindowRec& window, WindowRec* nextSib) {
  WindowRec* oldNextSib = window.nextSib;
  if (oldNextSib == nextSib) return &window;
  UnlinkWindow(window);
  LinkWindow(window, nextSib);
  FollowWithHwnd(window);
  // Of siblings A, B, C from the top, sending B to the bottom answers C, which is now above it;
  // raising B to the top answers B.
  return HigherOf(window, oldNextSib);
}

void ReflectStackChange(WindowRec& window, WindowRec* nextSib, ValidateKind kind) {
  WindowRec* firstChanged = MoveWindowInStack(window, nextSib);
  if (window.viewable) {
    const bool marked = MarkOverlappedWindows(window, firstChanged);
    // Needs the new order and comes before the validation; the release waits until the validation
    // is over.
    const bool released = CheckSaveUnder(window, firstChanged);
    if (marked) ValidateAndExpose(*window.parent, firstChanged, kind);
    if (released) DoChangeSaveUnder(*window.parent, firstChanged);
  }
  // An input-only window is realized but not viewable, so this stands outside the test above.
  if (window.realized) WindowsRestructured();
}

}  // namespace quorix
