// Which pixels of the screen belong to a window. Regions are in screen coordinates.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_VISIBILITY_H
#define QUORIX_PLATFORM_USER_WINDOWS_VISIBILITY_H

#include "platform/gdi/region.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {

// All that shows of the window, its frame and its children included.
Region VisibleArea(const Window& window);
// The part of that within a rectangle, which costs much less among many windows.
Region VisibleArea(const Window& window, const RECT& within);

// Where drawing in its client area shows.
const Region& DrawableArea(Window& window);
Region DrawableArea(Window& window, const RECT& within);
void ForgetDrawableAreas();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_VISIBILITY_H
