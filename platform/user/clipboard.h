// The clipboard and its chain of viewers. Its text is shared with whoever watches the monitor.

#ifndef QUORIX_PLATFORM_USER_CLIPBOARD_H
#define QUORIX_PLATFORM_USER_CLIPBOARD_H

#include "platform/handles.h"

namespace win16 {

enum ClipboardFormat { CF_TEXT = 1, CF_DIB = 8 };

// False while it is open already. The three calls after it need it open.
bool OpenClipboard(HWND window);
bool EmptyClipboard();
// On success the block is the clipboard's.
bool SetClipboardData(ClipboardFormat format, HGLOBAL block);
HGLOBAL GetClipboardData(ClipboardFormat format);
// After a change, sends WM_DRAWCLIPBOARD to the first viewer.
bool CloseClipboard();

// Gives the next viewer in the chain. Joining sends no message.
HWND SetClipboardViewer(HWND window);
void ChangeClipboardChain(HWND leaving, HWND next);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_CLIPBOARD_H
