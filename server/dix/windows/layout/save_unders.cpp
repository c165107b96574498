/*
 * Tracks which windows lie under a viewable save-under window and has the screen back them.
 * ChangeSaveUnder walks a parent's children and records each need in DIXsaveUnder; a new need
 * reaches the screen at once, while a lost one only makes the answer true. The caller then
 * validates and calls DoChangeSaveUnder, which passes the losses on. A shared count lets the walk
 * be skipped while there are no such windows.
 */
#include "server/dix/windows/layout/save_unders.h"

#include <vector>

#include "server/dix/windows/layout/validation.h"

namespace quorix {
namespace {

struct SaveUnderState {
  bool providing = false;
  int numSaveUndersViewable = 0;    // As of the last check.
  int deltaSaveUndersViewable = 0;  // Since then: the last one to go still needs a check.
};

SaveUnderState state;

// A window on the path of the walk, and the save-under windows found above it and among its children so far.
struct Level {
  WindowRec* window;
  RegionRec covered;
};

void BackingNeedChanged(WindowRec& window) { TheScreen().ChangeWindowAttributes(window, CWBackingStore); }

void AddIfSaveUnder(RegionRec& covered, const WindowRec& window) {
  if (window.viewable && window.saveUnder) miUnion(covered, covered, window.borderSize);
}

// True when the window stopped needing its backing store. One that nobody repaints has nothing worth saving.
bool UpdateNeed(WindowRec& window, const RegionRec& covered) {
  const bool needed = window.viewable && (window.allEventMasks() & ExposureMask) &&
                      miRectIn(covered, window.borderSize.extents) != Overlap::Out;
  if (needed == window.DIXsaveUnder) return false;
  window.DIXsaveUnder = needed;
  if (needed) BackingNeedChanged(window);
  return !needed;
}

// Goes depth first without recursion. A window is judged after its children, so its cover includes
// the save-under windows among them. A level starts with what covers its parent so far and grows
// as its own children finish, top to bottom.
bool CheckSubSaveUnder(WindowRec& parent, WindowRec* first) {
  std::vector<Level> path{{&parent, {}}};
  for (WindowRec* above = parent.firstChild; above && above != first; above = above->nextSib) {
    AddIfSaveUnder(path.back().covered, *above);
  }

  bool released = false;
  for (WindowRec* next = first; !path.empty();) {
    if (next && !next->viewable) {
      next = next->nextSib;
    } else if (next) {
      path.push_back({next, path.back().covered});
      next = next->firstChild;
    } else {
      WindowRec& finished = *path.back().window;
      released |= UpdateNeed(finished, path.back().covered);
      path.pop_back();
      if (!path.empty()) AddIfSaveUnder(path.back().covered, finished);
      // After the parent itself the path is empty, so the loop ends before the parent's sibling is
      // looked at.
      next = finished.nextSib;
    }
  }
  return released;
}

}  // namespace

void InitSaveUnders(ScreenRec& screen) {
  state = {.providing = screen.backingStoreSupport != NotUseful && !screen.saveUnderSupport};
  if (state.providing) screen.saveUnderSupport = true;
}

bool ProvidingSaveUnders() { return state.providing; }

void CountViewableSaveUnder(int change) { state.deltaSaveUndersViewable += change; }

bool ChangeSaveUnder(WindowRec& parent, WindowRec* first) {
  // With one such window counted and a change of -1 pending, one more walk runs and the count
  // settles at 0; the next call returns here.
  if (!state.providing || (state.numSaveUndersViewable == 0 && state.deltaSaveUndersViewable == 0)) return false;
  state.numSaveUndersViewable += std::exchange(state.deltaSaveUndersViewable, 0);
  return CheckSubSaveUnder(parent, first);
}

bool CheckSaveUnder(WindowRec& window, WindowRec* firstChanged) {
  return ChangeSaveUnder(*window.parent, window.saveUnder ? firstChanged : window.nextSib);
}

void DoChangeSaveUnder(WindowRec& parent, WindowRec* first) {
  const auto release = [](WindowRec& window) {
    // Backing store that the window's own attribute asks for stays, whatever the save-under need.
    if (window.backStorage && window.backingStore == NotUseful && !window.DIXsaveUnder) BackingNeedChanged(window);
    return Walk::Children;
  };
  release(parent);
  TraverseSiblings(first, release);
}

void ClearDIXSaveUnders(WindowRec& window) {
  const auto clear = [](WindowRec& saved) {
    if (std::exchange(saved.DIXsaveUnder, false)) BackingNeedChanged(saved);
    return Walk::Children;
  };
  clear(*window.parent);
  TraverseSiblings(&window, clear);
}

}  // namespace quorix
