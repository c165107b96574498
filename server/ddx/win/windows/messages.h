// The handlers behind winWndProc, which make what Windows or the user does to a window the truth on the X side.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_MESSAGES_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_MESSAGES_H

#include <optional>

#include "platform/gdi/contexts.h"
#include "platform/user/windows.h"

namespace quorix {

// A handler's answer, or none to pass the message on.
using MessageAnswer = std::optional<win16::LRESULT>;

inline constexpr win16::WPARAM kCopyWindowCommand = 324;

// The largest size to which a frame can be dragged when big windows are allowed.
inline constexpr int kLargestWindow = 16384;

// The class context, attached to a window and set for plain drawing. Afterwards it is again as the drawing
// operations remember it.
struct ClassContext {
  explicit ClassContext(win16::HWND hwnd);
  win16::HDC dc;
  win16::SavedDC saved;
};

// Validates the window, and answers the part of its client area that needed painting.
win16::RECT TakeDamage(win16::HWND hwnd);

void winOnPaint(win16::HWND hwnd);
win16::HICON winOnQueryDragIcon(win16::HWND hwnd);
void winFreeDragIcon();

// The first two take the client area's new place or size.
void winOnMove(win16::HWND hwnd, win16::POINT origin);
void winOnSize(win16::HWND hwnd, win16::SIZE size);
void winOnGetMinMaxInfo(win16::HWND hwnd, win16::MINMAXINFO& limits);
void winOnWindowPosChanging(win16::WINDOWPOS& change);
void winOnWindowPosChanged(const win16::WINDOWPOS& change);

void winOnSysCommand(win16::HWND hwnd, win16::WPARAM command);
void winOnClose(win16::HWND hwnd);
void winOnActivate(win16::HWND hwnd, win16::WPARAM state, win16::HWND other);
bool winActivatesOnClick(win16::HWND hwnd);
void winOnSetFocus(win16::HWND hwnd);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_MESSAGES_H
