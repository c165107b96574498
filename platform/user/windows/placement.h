// Moving, sizing, restacking, showing and hiding: the one path that all of them take, with its messages and its pixels.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_PLACEMENT_H
#define QUORIX_PLATFORM_USER_WINDOWS_PLACEMENT_H

#include "platform/user/windows.h"

namespace win16 {

// SetWindowPos, except that it moves a minimized window itself.
bool PlaceWindow(WINDOWPOS request);

void SendSize(HWND window);
void SendMove(HWND window);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_PLACEMENT_H
