// The desktop's side of the console: telling the monitor, if there is one, what has happened.

#ifndef QUORIX_PLATFORM_USER_CONSOLE_LISTENER_H
#define QUORIX_PLATFORM_USER_CONSOLE_LISTENER_H

#include "platform/user/console.h"

namespace win16 {

const ConsoleListener& TheConsoleListener();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_CONSOLE_LISTENER_H
