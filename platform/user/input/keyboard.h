// Key states, and the making of key and character messages.

#ifndef QUORIX_PLATFORM_USER_INPUT_KEYBOARD_H
#define QUORIX_PLATFORM_USER_INPUT_KEYBOARD_H

#include <optional>

#include "platform/user/input/input_queue.h"

namespace win16 {

void ResetKeyboard();

// Mouse buttons are keys too, as far as their state goes.
void SetKeyState(WPARAM virtualKey, bool down);
bool KeyIsDown(WPARAM virtualKey);

std::optional<MSG> RouteKey(const KeyEvent& event);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_INPUT_KEYBOARD_H
