// Windows key messages as X key events. Every key that is pressed in X is released again, whatever happens to the
// shift state or the focus in between.

#ifndef QUORIX_SERVER_DDX_WIN_INPUT_KEYBOARD_H
#define QUORIX_SERVER_DDX_WIN_INPUT_KEYBOARD_H

#include "platform/handles.h"

namespace quorix {

void winOnKeyDown(win16::HWND hwnd, unsigned message, win16::WPARAM key, win16::LPARAM lParam);
void winOnKeyUp(win16::WPARAM key, win16::LPARAM lParam);
void winOnDeadChar(win16::LPARAM lParam);
void winOnChar(win16::WPARAM character);

// The keyboard has gone to another program.
void winReleaseAllKeys();

// After one of Windows' own loops, which keep the key messages to themselves.
void winReleaseLiftedKeys();

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_INPUT_KEYBOARD_H
