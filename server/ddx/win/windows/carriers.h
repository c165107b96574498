// The Windows windows that carry X windows. The root and each of its children have one; deeper windows draw through
// their nearest ancestor's. Frames of the local window manager are overlapped windows, and all others pop-ups.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_CARRIERS_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_CARRIERS_H

#include "include/screen.h"

namespace quorix {

// Each is set around a call of the server's own, so that what Windows reports back is not taken for the user's doing.
extern bool winSettingWindowPos;
extern bool winRestackingHwnd;
extern bool winFocusEchoOff;

// Fills the screen's slots for creating, destroying, placing, mapping, painting and copying windows.
void winInstallWindowProcs(ScreenRec& screen);

// The window, or its nearest ancestor, that has a Windows window.
WindowRec& winTopWindowOf(WindowRec& window);

// The top-level X window that a Windows window carries, or null.
WindowRec* XWindowFromHwnd(win16::HWND hwnd);

bool IsPopup(win16::HWND hwnd);
// Whether it is of the shared window class.
bool IsServerHwnd(win16::HWND hwnd);

win16::RECT winClientRectOnScreen(win16::HWND hwnd);

// Puts a new Windows window in the place of a top-level window's own.
void winReplaceHwnd(WindowRec& topLevel, uint32_t style, uint32_t exStyle, win16::SIZE size, win16::HWND owner = {});

// Gives the window's carrier the title in the window's WM_NAME.
void winUpdateHwndTitle(WindowRec& window);

// Brings a window forward over those of other programs that overlap it, unless an X window is in between.
void winRestackOverlapping(win16::HWND hwnd);

// Neither activates the window nor changes what they do not name.
void RestackHwnd(win16::HWND hwnd, win16::HWND insertAfter);
void MoveHwnd(win16::HWND hwnd, win16::POINT to);
void SizeHwnd(win16::HWND hwnd, win16::SIZE size);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_CARRIERS_H
