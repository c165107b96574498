// The z-order's rules: topmost windows lie above all others, and an owned window above its owner.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_STACKING_H
#define QUORIX_PLATFORM_USER_WINDOWS_STACKING_H

#include <list>
#include <optional>

#include "platform/user/windows/window_tree.h"

namespace win16 {

using StackPlace = std::list<Window*>::iterator;

// The sibling that the window would go above, as near to the place asked for as the rules allow, or nothing when it
// would stay where it is. Settles whether the window is topmost.
std::optional<StackPlace> NewStackPlace(Window& window, HWND insertAfter);
void MoveInStack(Window& window, StackPlace place);

// Moves the record there, and nothing else. Gives whether it moved.
bool Restack(Window& window, HWND insertAfter);

// Brings back above their owner the windows that it has been raised past.
void RaiseOwnedWindows(HWND owner);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_STACKING_H
