// What the user can do to any window through its frame, its system menu and the Alt keys.

#ifndef QUORIX_PLATFORM_USER_FRAMES_SYSTEM_COMMANDS_H
#define QUORIX_PLATFORM_USER_FRAMES_SYSTEM_COMMANDS_H

#include "platform/user/windows.h"

namespace win16 {

// Whether the window's state and style allow a command, and its system menu has not greyed it.
bool IsCommandAvailable(HWND window, WPARAM command);
WPARAM CommandOfBox(HWND window, int part);

// The default handling of WM_SYSCOMMAND, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN and WM_SYSKEYDOWN.
void RunSystemCommand(HWND window, WPARAM command);
void OnFramePressed(HWND window, int part);
void OnFrameRightPressed(HWND window, int part);
void OnSystemKey(HWND window, WPARAM key);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_FRAMES_SYSTEM_COMMANDS_H
