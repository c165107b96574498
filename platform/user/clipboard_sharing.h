// The desktop's own dealings with the clipboard.

#ifndef QUORIX_PLATFORM_USER_CLIPBOARD_SHARING_H
#define QUORIX_PLATFORM_USER_CLIPBOARD_SHARING_H

#include "platform/handles.h"

namespace win16 {

void ResetClipboard();

// Puts the text last given to InjectClipboardText on the clipboard.
void AdoptInjectedText();

// Puts what the screen shows of a window on the clipboard, as CF_DIB.
void CopyWindowPicture(HWND window);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_CLIPBOARD_SHARING_H
