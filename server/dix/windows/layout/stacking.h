// The order of siblings, which the Windows z-order follows for top-level windows. A place in the stack is named by
// the sibling that will be next below; null is the bottom.

#ifndef QUORIX_SERVER_DIX_WINDOWS_LAYOUT_STACKING_H
#define QUORIX_SERVER_DIX_WINDOWS_LAYOUT_STACKING_H

#include "include/window.h"

namespace quorix {

// Where a stack mode puts a window whose outer box is about to be `box`. `sibling` may be null.
WindowRec* WhereDoIGoInTheStack(WindowRec& window, WindowRec* sibling, BoxRec box, uint8_t stackMode);

// The child that a CirculateWindow request moves, or null.
WindowRec* WindowToCirculate(const WindowRec& parent, uint8_t direction);

// Relinks the window, and answers the highest sibling whose place changed.
WindowRec* MoveWindowInStack(WindowRec& window, WindowRec* nextSib);

// The same, with the exposures that follow.
void ReflectStackChange(WindowRec& window, WindowRec* nextSib, ValidateKind kind);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_LAYOUT_STACKING_H
