// The built-in window manager. It puts each top-level window in a frame that Windows draws and the user handles,
// and stands aside for a remote one as ManageMode says. The core calls it through window_manager_hooks.h.

#ifndef QUORIX_FRONTEND_WINDOW_MANAGER_LOCAL_WM_H
#define QUORIX_FRONTEND_WINDOW_MANAGER_LOCAL_WM_H

#include "server/ddx/win/window_settings.h"

namespace quorix {

// Takes the mode that the settings file gave, before the server runs.
void InitManageMode(ManageMode mode);

// Changes the mode of a running server, starting or stopping the window manager as needed.
void SetManageMode(ManageMode mode);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_WINDOW_MANAGER_LOCAL_WM_H
