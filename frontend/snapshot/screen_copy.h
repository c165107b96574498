// Turns a rectangle of the screen into a device-independent bitmap on the clipboard.

#ifndef QUORIX_FRONTEND_SNAPSHOT_SCREEN_COPY_H
#define QUORIX_FRONTEND_SNAPSHOT_SCREEN_COPY_H

#include "platform/handles.h"

namespace quorix {

// `window` opens the clipboard. False, with the clipboard as it was, for an area that is too small or cannot be copied.
bool CopyScreenAreaToClipboard(win16::HWND window, const win16::RECT& area);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_SNAPSHOT_SCREEN_COPY_H
