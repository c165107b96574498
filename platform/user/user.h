// The desktop: windows, messages, input, menus, pictures and the clipboard, in one include.
// Dialogs, controls and message boxes are in platform/user/dialogs/.

#ifndef QUORIX_PLATFORM_USER_USER_H
#define QUORIX_PLATFORM_USER_USER_H

#include "platform/user/clipboard.h"
#include "platform/user/desktop.h"
#include "platform/user/input.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/pictures.h"
#include "platform/user/windows.h"

#endif  // QUORIX_PLATFORM_USER_USER_H
