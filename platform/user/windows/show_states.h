// Normal, minimized and maximized windows, and the ways from one state to another.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_SHOW_STATES_H
#define QUORIX_PLATFORM_USER_WINDOWS_SHOW_STATES_H

#include "platform/user/windows/window_tree.h"

namespace win16 {

// Marks the record as minimized, and gives the rectangle that its icon is to take.
RECT BecomeIcon(Window& window);

// The desktop's limits, as amended by the window's answer to WM_GETMINMAXINFO.
MINMAXINFO QuerySizeLimits(HWND window);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_SHOW_STATES_H
