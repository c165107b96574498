// Mapping, unmapping and reparenting windows. The local window manager may take a map over, and hears of unmaps.

#ifndef QUORIX_SERVER_DIX_WINDOWS_MAPPING_H
#define QUORIX_SERVER_DIX_WINDOWS_MAPPING_H

#include "include/client.h"
#include "include/window.h"

namespace quorix {

void MapWindow(WindowRec& window, ClientRec& client);
void MapSubwindows(WindowRec& window, ClientRec& client);
void UnmapWindow(WindowRec& window, bool fromConfigure = false);
void UnmapSubwindows(WindowRec& window);

// (x, y) is the outer corner in the new parent. A frame of the local window manager that the window leaves is
// destroyed. BadMatch when the new parent lies within the window.
int ReparentWindow(WindowRec& window, WindowRec& newParent, int x, int y, ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_MAPPING_H
