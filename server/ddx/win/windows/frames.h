// The frames of the local window manager. A frame is a top-level X window of serverClient with the very rectangle of
// its overlapped Windows window; the client is its only child, and lies exactly over the Windows client area.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_FRAMES_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_FRAMES_H

#include "include/window.h"

namespace quorix {

// Bits of the first window word of every window of the shared class.
enum WindowWordKind : uint16_t {
  kThinFrame = 1,
  kUnframedPopup = 2,
  kTransientFrame = 8,  // Owned by the Windows window of its client's owner, so that it stays above it.
  kModalFrame = 16,     // Every other window is disabled while it shows.
  kPannerMini = 32,
};

uint16_t KindOf(win16::HWND hwnd);
// The second word: a transient frame's owner, or the window that a mini stands for.
win16::HWND PartnerOf(win16::HWND hwnd);
void SetKind(win16::HWND hwnd, uint16_t kind, win16::HWND partner = {});
// The third word.
win16::HWND MiniOf(win16::HWND hwnd);
void SetMini(win16::HWND hwnd, win16::HWND mini);

struct FrameMetrics {
  win16::POINT offset;  // Of the client in the frame.
  win16::SIZE extra;    // By which the frame is larger.

  static FrameMetrics Thick();
  static FrameMetrics Thin();
  static FrameMetrics Of(win16::HWND hwnd) { return KindOf(hwnd) & kThinFrame ? Thin() : Thick(); }

  win16::SIZE around(win16::SIZE inside) const { return {inside.cx + extra.cx, inside.cy + extra.cy}; }
};

// The frame that is the window's parent, or null.
WindowRec* FrameOf(const WindowRec& window);
// The client in the frame that a Windows window carries, or null.
WindowRec* FramedClientOf(win16::HWND hwnd);

void SetTitleFromWMName(win16::HWND hwnd, const WindowRec& client);
void SetTitleFromIconName(win16::HWND hwnd, const WindowRec& client);

// Disables, or enables again, the windows that a modal frame shuts out.
void EnableWindowsBehind(win16::HWND frame, bool enable);

// The X side of minimizing and restoring. The caller changes the Windows window.
void IconifyClient(WindowRec& client);
void DeiconifyClient(WindowRec& client);

// Tells a framed client where it lies on the screen, with the ConfigureNotify that a window manager sends.
void TellPlaceOnScreen(WindowRec& client);

// Gives the X focus, to revert to PointerRoot.
void FocusWindow(const WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_FRAMES_H
