// Cursors are never drawn on the screen: the monitor hands their shapes to the viewers.

#ifndef QUORIX_PLATFORM_USER_PICTURES_CURSORS_H
#define QUORIX_PLATFORM_USER_PICTURES_CURSORS_H

#include "platform/user/console.h"
#include "platform/user/pictures.h"

namespace win16 {

constexpr int kCursorSize = 32;

// Leaves the standard cursors only, and shows the arrow.
void ResetCursors();

PointerShape StandardCursorShape(StandardCursor cursor);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_PICTURES_CURSORS_H
