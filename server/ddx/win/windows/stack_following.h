// Brings the X stacking order of the root's children after the Windows z-order by moving only the windows whose
// place differs, so that lowering one frame among thousands moves that frame and not all those above it.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_STACK_FOLLOWING_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_STACK_FOLLOWING_H

#include <vector>

#include "include/window.h"

namespace quorix {

// One X window met going down the Windows z-order. Those that follow go directly below their predecessor in turn,
// the first to the top; the others only mark a place.
struct StackStep {
  WindowRec* window;
  bool follows;
};

// Leaves the root's children in the order that placing each following window below the one before it, in turn,
// would give, with a ConfigureWindow for each window that has to move and for no other.
void FollowSteps(const std::vector<StackStep>& steps);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_STACK_FOLLOWING_H
