// The control window: the program's icon on the desktop. It holds the command menu, hears from the companion
// programs, watches the clipboard, and ends the server when it is closed.

#ifndef QUORIX_FRONTEND_CONTROL_CONTROL_WINDOW_H
#define QUORIX_FRONTEND_CONTROL_CONTROL_WINDOW_H

#include "platform/user/messages.h"

namespace quorix {

inline constexpr unsigned UM_START_APP = win16::WM_USER + 401;  // lParam: the application's id.
inline constexpr unsigned UM_RELOAD_APPS = win16::WM_USER + 402;
inline constexpr unsigned UM_MANAGER_START = win16::WM_USER + 403;  // From us to the application manager.
inline constexpr unsigned UM_HELP_CONTEXT = win16::WM_USER + 404;   // wParam: the context.
inline constexpr unsigned UM_SERIAL_LOGIN = win16::WM_USER + 405;

// Makes winControlHwnd and its menu, and shows it. False when the desktop refuses.
bool CreateControlWindow();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_CONTROL_CONTROL_WINDOW_H
