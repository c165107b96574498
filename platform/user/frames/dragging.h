// Moving and sizing by hand. An outline follows the mouse and the arrow keys, and the window itself changes once, at
// the end: while a loop runs the server serves no client, so nothing uncovered on the way could be redrawn.

#ifndef QUORIX_PLATFORM_USER_FRAMES_DRAGGING_H
#define QUORIX_PLATFORM_USER_FRAMES_DRAGGING_H

#include "platform/handles.h"

namespace win16 {

enum class DragStart { ButtonHeld, FromMenu };

// `part` is HTCAPTION to move, or a part of the sizing border. False when the user just clicked.
bool DragWindow(HWND window, int part, DragStart start);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_FRAMES_DRAGGING_H
