// A client's own icon window, shown in its minimized frame. For that time the icon window is carried by the frame's
// Windows window instead of its own.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_ICON_WINDOWS_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_ICON_WINDOWS_H

#include "include/window.h"

namespace quorix {

// Sizes the icon window, a child of the root, to the minimized frame and maps it there. False when it cannot be had.
bool winBorrowIconWindow(WindowRec& frame, WindowRec& icon);

// The icon window that a frame is showing, or null.
WindowRec* winBorrowedIconWindow(const WindowRec& frame);

// Unmaps the frame's icon window, if it has one, and gives it back its size and its Windows window.
void winReturnIconWindow(WindowRec& frame);
// The same for every frame.
void winRestoreIconWindows();

// A frame or an icon window is losing its Windows window.
void winForgetIconWindow(WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_ICON_WINDOWS_H
