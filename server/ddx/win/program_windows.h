// What the program's entry makes before the server runs, and the display layer then uses.

#ifndef QUORIX_SERVER_DDX_WIN_PROGRAM_WINDOWS_H
#define QUORIX_SERVER_DDX_WIN_PROGRAM_WINDOWS_H

#include <string_view>

#include "platform/handles.h"
#include "platform/user/desktop.h"

namespace quorix {

// The class of the root's Windows window, of every top-level X window's and of the panner's.
inline constexpr std::string_view QuorixWinClass = "QuorixWinClass";
inline constexpr int kWindowExtraBytes = 6;

win16::LRESULT winWndProc(win16::HWND hwnd, unsigned message, win16::WPARAM wParam, win16::LPARAM lParam);

inline win16::HWND winRootHwnd;
inline win16::HWND winControlHwnd;
inline win16::HDC winClassDC;  // The one context of every window of the class.
inline win16::HICON winProgramIcon;

// The root's Windows window has this size.
inline win16::SIZE ScreenSize() { return {GetSystemMetrics(win16::SM_CXSCREEN), GetSystemMetrics(win16::SM_CYSCREEN)}; }

// Asks the user first when X programs are still connected.
bool winConfirmExit();

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_PROGRAM_WINDOWS_H
