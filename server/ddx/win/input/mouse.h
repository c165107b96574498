// Windows mouse messages as X pointer events. With emulation on, a left or right press is held back for a moment to
// see whether the other button joins it; the two together are the middle button.

#ifndef QUORIX_SERVER_DDX_WIN_INPUT_MOUSE_H
#define QUORIX_SERVER_DDX_WIN_INPUT_MOUSE_H

#include "platform/handles.h"

namespace quorix {

enum class MouseButton : uint8_t { Left = 1, Middle, Right };

// `keys` is the message's wParam, which tells what else is down.
void winOnMouseMove(win16::POINT position, win16::WPARAM keys);
void winOnButtonDown(MouseButton button, win16::WPARAM keys);
void winOnButtonUp(MouseButton button, win16::WPARAM keys);
void winChordTick();

// Both bypass the emulation, and carry the time of the message being handled.
void winEnqueueMotion(win16::POINT position);
void winEnqueueClick(MouseButton button);

extern bool winLeftButtonDown;

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_INPUT_MOUSE_H
