// Bytes on their way to a client. Nothing written here is lost unless the client is closed.

#ifndef QUORIX_SERVER_OS_CLIENT_OUTPUT_H
#define QUORIX_SERVER_OS_CLIENT_OUTPUT_H

#include "include/client.h"

namespace quorix {

// Appends the bytes, padded with zeros to a multiple of four. A client without a connection takes nothing.
void WriteToClient(ClientRec& client, Bytes bytes);
// The same for bytes that lie in several pieces, padded once at their end.
void WriteToClient(ClientRec& client, std::span<const Bytes> pieces);

// A reply of this many bytes in all begins, to be written in several pieces. It goes out whole or not at all.
void BeginReply(ClientRec& client, size_t bytes);
// For a request that ends in an error: the part of a reply that it began is taken back while none of it has been
// sent. Once some has, the client, which would take what follows for the rest of the reply, is closed.
void AbandonReply(ClientRec& client);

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
