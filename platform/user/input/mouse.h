// The cursor's position, the capture, and the way from a mouse event to the window that gets it.

#ifndef QUORIX_PLATFORM_USER_INPUT_MOUSE_H
#define QUORIX_PLATFORM_USER_INPUT_MOUSE_H

#include <cstdint>
#include <optional>

#include "platform/user/input/input_queue.h"

namespace win16 {

void ResetMouse();

std::optional<MSG> RouteMouse(const MouseEvent& event, uint32_t time);

// Whether the latest press of the left button was the second of a double click.
bool IsDoubleClick();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_INPUT_MOUSE_H
