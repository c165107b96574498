// Drawing all of a window that is not its client area: borders, the caption and its boxes, or its class's icon.

#ifndef QUORIX_PLATFORM_USER_FRAMES_FRAME_PAINTING_H
#define QUORIX_PLATFORM_USER_FRAMES_FRAME_PAINTING_H

#include "platform/user/windows/window_tree.h"

namespace win16 {

// `pressedPart` names a box to be shown held down.
void PaintFrame(const Window& window, int pressedPart = HTNOWHERE);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_FRAMES_FRAME_PAINTING_H
