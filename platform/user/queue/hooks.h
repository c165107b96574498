// The hook chains. The hook installed last runs first, and any hook may be removed while a chain is running.

#ifndef QUORIX_PLATFORM_USER_QUEUE_HOOKS_H
#define QUORIX_PLATFORM_USER_QUEUE_HOOKS_H

#include "platform/user/messages.h"

namespace win16 {

void ResetHooks();

// True when a hook swallowed the message.
bool CallHooks(HookKind kind, int code, WPARAM wParam, LPARAM lParam);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_QUEUE_HOOKS_H
