// Text between the X selections PRIMARY and CLIPBOARD and the Windows clipboard. X text is fetched when the user
// turns to another program; Windows text is offered by the root window as soon as it is copied.

#ifndef QUORIX_SERVER_DDX_WIN_INPUT_CLIPBOARD_BRIDGE_H
#define QUORIX_SERVER_DDX_WIN_INPUT_CLIPBOARD_BRIDGE_H

#include "include/client.h"

namespace quorix {

// For WM_DRAWCLIPBOARD. Harmless while there is no root window.
void ClipboardChanged();

// Asks the client that last took a selection for its text.
void ClipboardRequestSelection();

void ClipboardXOwnerGone(const ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_INPUT_CLIPBOARD_BRIDGE_H
