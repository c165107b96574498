// What the display layer tells, and asks of, the window manager, the panner and the desktop tools.
// frontend/ defines these.

#ifndef QUORIX_SERVER_DDX_WIN_FRONTEND_HOOKS_H
#define QUORIX_SERVER_DDX_WIN_FRONTEND_HOOKS_H

#include <optional>

#include "include/window.h"
#include "platform/user/messages.h"

namespace quorix {

// At the start of each generation, once the screen exists.
void InitLocalWMAtoms();

// Button 1 has been pressed in the window with this id.
void RaiseForRemoteWM(XID window);

// The client that a remote window manager frames in a top-level window, or null. An unmapped frame counts only
// `evenUnmapped`.
WindowRec* FindManagedClientWindow(const WindowRec& topLevel, bool evenUnmapped = false);
// Asks the remote window manager to move the frame that a Windows window carries.
void RequestRemoteWMMove(win16::HWND hwnd, win16::POINT to);

// The first offer of every message of the shared window class. Answers those that the panner's own windows settle.
std::optional<win16::LRESULT> PannerWndProc(win16::HWND hwnd, unsigned message, win16::WPARAM wParam,
                                            win16::LPARAM lParam);
// The panner's outer window; none while it is closed.
win16::HWND PannerHwnd();
// Set while the panner itself moves windows, so that their position messages are not sent back to it.
extern bool PannerSyncing;
// All of these do nothing while the panner is closed.
void UpdatePannerMini(WindowRec& topLevel, bool show);
void RaisePannerMini(WindowRec& topLevel);
void DestroyPannerMini(win16::HWND hwnd);
void ClosePanner();

void AutoDragMouseMove(win16::HWND hwnd, win16::POINT pointer);
void AutoDragStep();

// True when a modeless dialog has taken the message.
bool IsXdmDialogMessage(const win16::MSG& message);
bool IsStarterDialogMessage(const win16::MSG& message);

// Takes the parameters of a WM_MENUSELECT.
void TrackMenuHelpContext(win16::HWND hwnd, win16::WPARAM wParam, win16::LPARAM lParam);

// Puts what the screen shows of a window on the clipboard.
void CopyWindowToClipboard(win16::HWND hwnd);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_FRONTEND_HOOKS_H
