// Living with a window manager that is an X client. The server never moves its frames: it asks, on behalf of the
// framed client, and allows for how each kind of manager reads such a request.

#ifndef QUORIX_FRONTEND_WINDOW_MANAGER_REMOTE_WM_H
#define QUORIX_FRONTEND_WINDOW_MANAGER_REMOTE_WM_H

#include "include/window.h"

namespace quorix {

// Asks the manager to move a client that it frames to a place in root coordinates.
void SendRemoteMoveRequest(WindowRec& client, win16::POINT to);

// Where the client lies in the frame around it.
win16::POINT OffsetInFrame(WindowRec& client);

// Clears what the last manager left on the root, and what was learnt of it.
void ForgetRemoteWM();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_WINDOW_MANAGER_REMOTE_WM_H
