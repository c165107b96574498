// The signs at the left of a message box.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_MESSAGE_ICONS_H
#define QUORIX_PLATFORM_USER_DIALOGS_MESSAGE_ICONS_H

#include "platform/handles.h"

namespace win16 {

constexpr int kMessageIconSize = 32;

// `icon` is one of the MB_ICON values. The edges are blended into `background`.
void DrawMessageIcon(HDC dc, POINT topLeft, unsigned icon, COLORREF background);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_MESSAGE_ICONS_H
