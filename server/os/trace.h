// The protocol trace file. The hooks do nothing while no trace runs.

#ifndef QUORIX_SERVER_OS_TRACE_H
#define QUORIX_SERVER_OS_TRACE_H

#include <span>

#include "include/client.h"
#include "include/wire/events.h"

namespace quorix {

extern bool CaptureEnabled;

// Events and reply headers are recorded in the server's byte order.
void CaptureEvents(ClientRec& client, std::span<const wire::Event> events);
void CaptureReply(ClientRec& client, Bytes header, size_t furtherBytes);
void CaptureData(ClientRec& client, Bytes data);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_TRACE_H
