// Recomputing clipping after a change of the tree. The windows that the change may touch are marked, the screen's
// ValidateTree works out what each has gained, and HandleExposures paints and reports that.

#ifndef QUORIX_SERVER_DIX_WINDOWS_LAYOUT_VALIDATION_H
#define QUORIX_SERVER_DIX_WINDOWS_LAYOUT_VALIDATION_H

#include "include/window.h"

namespace quorix {

// Visits `first`, the siblings below it, and their inferiors. `first` may be null.
template <class Visitor>
void TraverseSiblings(WindowRec* first, Visitor visit) {
  for (WindowRec* sibling = first; sibling; sibling = sibling->nextSib) TraverseTree(*sibling, visit);
}

// Marks a window, unless it is marked already.
ValidateRec& AllocValidateRecord(WindowRec& window);

// Marks the viewable windows, from the sibling `first` down, that the window overlaps; and all of the window's own
// when it is `first` itself. True when anything was marked.
bool MarkOverlappedWindows(WindowRec& window, WindowRec* first);

// A null `firstChanged` stands for the first child.
void ValidateMarked(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind);

// Uses up the marks at and below the window, whose children are marked only from `firstChanged` down, when that is
// given.
void HandleExposures(WindowRec& window, WindowRec* firstChanged = nullptr);

// Both of the above.
void ValidateAndExpose(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_LAYOUT_VALIDATION_H
