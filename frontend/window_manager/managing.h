// Framing a client. The requests of a framed client come here through window_manager_hooks.h.

#ifndef QUORIX_FRONTEND_WINDOW_MANAGER_MANAGING_H
#define QUORIX_FRONTEND_WINDOW_MANAGER_MANAGING_H

#include "include/window.h"

namespace quorix {

// Frames a child of the root and shows it as its hints ask. False, with nothing changed, when no frame can be made.
bool ManageWindow(WindowRec& client);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_WINDOW_MANAGER_MANAGING_H
