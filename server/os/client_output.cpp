#include "server/os/client_output.h"

#include <algorithm>
#include <utility>

#include "server/os/connections.h"
#include "server/os/log.h"
#include "server/os/network/socket_slots.h"

namespace quorix {
namespace {

constexpr size_t kFlushThreshold = 32 << 10;
constexpr size_t kLargestIdleBuffer = 128 << 10;
constexpr size_t kLargestBacklogMegabytes = 256;

bool NewOutputPending = false;
bool CriticalOutputPending = false;

// The part already sent is dropped once it is the larger part, which keeps the copying linear.
void DropSentBytes(ConnectionOutput& output) {
  if (output.replyStart && output.sent > *output.replyStart) output.replyStart.reset();
  if (output.sent < output.waiting()) return;
  if (output.replyStart) *output.replyStart -= output.sent;
  output.buffer.erase(output.buffer.begin(), output.buffer.begin() + static_cast<ptrdiff_t>(output.sent));
  output.sent = 0;
  if (output.buffer.empty() && output.buffer.capacity() > kLargestIdleBuffer) output.buffer.shrink_to_fit();
}

enum class Refusal { None, Backlog, Memory };

// Says why, when there is no room, and then nothing is added. Half of what a failed insert added may be left, which
// does not matter, since the output is thrown away then.

Refusal Append(ConnectionOutput& output, std::span<const Bytes> pieces, size_t padding) {
  size_t size = padding;
  for (const Bytes piece : pieces) size += piece.size();
  if (output.waiting() + size > kLargestBacklogMegabytes << 20) return Refusal::Backlog;
  try {
    for (const Bytes piece : pieces) output.buffer.insert(output.buffer.end(), piece.begin(), piece.end());
    output.buffer.resize(output.buffer.size() + padding);
  } catch (const std::bad_alloc&) {
    return Refusal::Memory;
  }
  return Refusal::None;
}

// Writes as much of the bytes as the connection takes now, and leaves the rest in `bytes`. False once it has broken.
bool WriteDirectly(OsCommRec& connection, Bytes& bytes) {
  while (!bytes.empty()) {
    const int written = DriverWrite(connection.socket, bytes);
    if (written < 0) {
      MarkConnectionBroken(connection);
      return false;
    }
    connection.output.blocked = written == 0;
    if (written == 0) return true;
    connection.output.replyStart.reset();
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

void WriteToClient(ClientRec& client, Bytes bytes) { WriteToClient(client, std::span(&bytes, 1)); }

void WriteToClient(ClientRec& client, std::span<const Bytes> pieces) {
  if (!client.osPrivate || client.osPrivate->output.broken) return;
  OsCommRec& connection = *client.osPrivate;
  ConnectionOutput& output = connection.output;
  size_t size = 0;
  for (const Bytes piece : pieces) size += piece.size();
  // Much output goes to the connection as it is, not through the buffer, while the connection takes it.
  Bytes left;
  if (size >= kFlushThreshold && !output.blocked) {
    FlushClient(connection);
    while (!pieces.empty() && left.empty() && output.waiting() == 0 && !output.blocked) {
      left = pieces.front();
      pieces = pieces.subspan(1);
      if (!WriteDirectly(connection, left)) return;
    }
  }
  Refusal refusal = Append(output, std::span(&left, 1), 0);
  if (refusal == Refusal::None) refusal = Append(output, pieces, PadBytes(size));
  if (refusal != Refusal::None) {
    if (refusal == Refusal::Backlog) {
      ErrorF("Closing client %d: no room for more unread output (the limit is %zu MB)\n", client.index,
             kLargestBacklogMegabytes);
    } else {
      ErrorF("Closing client %d: no memory for more unread output\n", client.index);
    }
    output = {.broken = true};
    client.noClientException = -1;
    return;
  }
  output.replyOwed -= std::min(output.replyOwed, size + PadBytes(size));
  NewOutputPending = true;
  if (output.waiting() >= kFlushThreshold && !output.blocked) FlushClient(connection);
}

void BeginReply(ClientRec& client, size_t bytes) {
  if (!client.osPrivate || client.osPrivate->output.broken) return;
  ConnectionOutput& output = client.osPrivate->output;
  output.replyOwed = bytes;
  output.replyStart = output.buffer.size();
}

void AbandonReply(ClientRec& client) {
  if (!client.osPrivate) return;
  ConnectionOutput& output = client.osPrivate->output;
  if (std::exchange(output.replyOwed, 0) == 0 || output.broken) return;
  if (const auto start = std::exchange(output.replyStart, std::nullopt); start && *start >= output.sent) {
    output.buffer.resize(*start);
    return;
  }
  ErrorF("Closing client %d: a reply it was sent in part cannot be finished\n", client.index);
  output = {.broken = true};
  client.noClientException = -1;
}

void FlushClient(OsCommRec& connection) {
  ConnectionOutput& output = connection.output;
  output.blocked = false;
  while (output.waiting() > 0 && !output.blocked) {
    const int written = DriverWrite(connection.socket, Bytes(output.buffer).subspan(output.sent));
    if (written < 0) return MarkConnectionBroken(connection);
    output.sent += written;
    output.blocked = written == 0;
  }
  DropSentBytes(output);
}

void FlushAllOutput() {
  CriticalOutputPending = false;
  if (!std::exchange(NewOutputPending, false)) return;
  for (const auto& connection : Connections()) {
    if (connection->output.waiting() > 0 && !connection->output.blocked) FlushClient(*connection);
  }
}

void FlushBlockedOutput() {
  for (const auto& connection : Connections()) {
    if (connection->output.blocked) FlushClient(*connection);
  }
  FlushAllOutput();
}

void SetCriticalOutputPending() { CriticalOutputPending = true; }

void FlushIfCriticalOutputPending() {
  if (CriticalOutputPending) FlushAllOutput();
}

}  // namespace quorix
