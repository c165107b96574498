// The protocol trace file. The hooks do nothing while no trace runs.

#ifndef QUORIX_SERVER_OS_TRACE_H
#define QUORIX_SERVER_OS_TRACE_H

#include <span>
#include <string_view>

#include "include/client.h"
#include "include/wire/events.h"

namespace quorix {

extern bool CaptureEnabled;

enum class CaptureStart { Started, AlreadyRunning, CannotOpen, CannotWrite };
// Only its owner may read the file, since set-up requests carry cookies.
CaptureStart OpenCaptureFile(std::string_view name);
void CloseCaptureFile();

void CaptureRequest(ClientRec& client);
// What follows the prefix goes through CaptureData.
void CaptureConnectionSetup(ClientRec& client, const wire::SetupPrefix& prefix);

// Events and reply headers are recorded in the server's byte order.
void CaptureEvents(ClientRec& client, std::span<const wire::Event> events);
void CaptureReply(ClientRec& client, Bytes header, size_t furtherBytes);
// Padded with zeros to a multiple of four, as on the wire.
void CaptureData(ClientRec& client, Bytes data);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_TRACE_H
