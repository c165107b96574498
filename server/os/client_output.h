// Bytes on their way to a client. Nothing written here is lost unless the client is closed.

#ifndef QUORIX_SERVER_OS_CLIENT_OUTPUT_H
#define QUORIX_SERVER_OS_CLIENT_OUTPUT_H

#include "include/client.h"

namespace quorix {

// Appends the bytes, padded with zeros to a multiple of four. A client without a connection takes nothing.
void WriteToClient(ClientRec& client, Bytes bytes);
// The same for bytes that lie in several pieces, padded once at their end.
void WriteToClient(ClientRec& client, std::span<const Bytes> pieces);

// What a connection cannot take now stays buffered.
void FlushClient(OsCommRec& connection);
void FlushAllOutput();
// The same, but also for connections that took nothing last time.
void FlushBlockedOutput();

// Input events go out before the server goes on with other work.
void SetCriticalOutputPending();
void FlushIfCriticalOutputPending();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_CLIENT_OUTPUT_H
