// What connections and the fatal-error path ask of the core. server/dix defines these.

#ifndef QUORIX_SERVER_OS_CORE_HOOKS_H
#define QUORIX_SERVER_OS_CORE_HOOKS_H

#include "include/client.h"

namespace quorix {

// Makes the client of a new connection. Null when the table is full.
ClientRec* NextAvailableClient(OsCommRec& connection);
void CloseDownClient(ClientRec& client);
// Destroys windows of a client that is going and keeps nothing, until the tick count reaches `deadline`. True when
// none is left, or it keeps them.
bool ReleaseClientWindows(ClientRec& client, uint32_t deadline);
void CloseDownDevices();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_CORE_HOOKS_H
