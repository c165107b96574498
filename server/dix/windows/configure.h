// Moving, sizing and restacking windows, with the protocol's redirection and the local window manager's say.

#ifndef QUORIX_SERVER_DIX_WINDOWS_CONFIGURE_H
#define QUORIX_SERVER_DIX_WINDOWS_CONFIGURE_H

#include "include/client.h"
#include "include/value_list.h"
#include "include/window.h"

namespace quorix {

// `ConfigureWindow(window, {{CWX, x}, {CWY, y}, {CWStackMode, Above}}, *serverClient)`. An X error code, with the
// client's error value set; nothing changes on an error.
int ConfigureWindow(WindowRec& window, const ValueList& values, ClientRec& client);

void CirculateWindow(WindowRec& parent, uint8_t direction, ClientRec& client);

// Has a region, in root coordinates, exposed by showing and hiding the Expose window over it.
void ExposeRegionWithExposeWindow(win16::HWND hwnd, const RegionRec& region);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_CONFIGURE_H
