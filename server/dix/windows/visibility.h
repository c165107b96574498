// What of a window can be seen.

#ifndef QUORIX_SERVER_DIX_WINDOWS_VISIBILITY_H
#define QUORIX_SERVER_DIX_WINDOWS_VISIBILITY_H

#include "include/window.h"

namespace quorix {

// False while a window without save-under is being mapped: what it covers is then not saved.
extern bool saveDoomedAreasEnabled;

// The point is in root coordinates.
bool PointInWindowIsVisible(const WindowRec& window, int x, int y);
// The topmost mapped child whose border box holds a point of the screen, or null.
WindowRec* ChildAt(const WindowRec& parent, DDXPointRec point);
// Counts the InputOnly windows on the screen, as they come and go: they cut nothing out of the root's clip list.
void CountRealizedInputOnly(int change);

// The visible inside, children included.
RegionRec NotClippedByChildren(const WindowRec& window);

void SendVisibilityNotify(WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_VISIBILITY_H
