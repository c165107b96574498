// The one road by which a reply leaves: completed, padded, traced, and turned into the client's byte order.

#ifndef QUORIX_SERVER_DIX_REPLIES_H
#define QUORIX_SERVER_DIX_REPLIES_H

#include <algorithm>
#include <array>
#include <cstring>
#include <ranges>
#include <vector>

#include "include/client.h"
#include "include/wire/replies.h"
#include "server/os/client_output.h"
#include "server/os/trace.h"

namespace quorix {

// Sends the fixed part, announcing `dataBytes` (a multiple of four) that the caller sends with WriteReplyData.
template <class Reply>
void WriteReplyHeader(ClientRec& client, Reply reply, size_t dataBytes) {
  constexpr size_t kShortestReply = 32;
  std::array<uint8_t, std::max(sizeof(Reply), kShortestReply)> bytes{};
  reply.type = ReplyPacket;
  reply.sequence = client.sequence;
  reply.length = static_cast<uint32_t>((bytes.size() - kShortestReply + dataBytes) / 4);
  std::memcpy(bytes.data(), &reply, sizeof reply);
  if (CaptureEnabled) CaptureReply(client, bytes, dataBytes);
  if (dataBytes > 0) BeginReply(client, bytes.size() + dataBytes);
  if (client.swapped) {
    SwapBytes(reply);
    std::memcpy(bytes.data(), &reply, sizeof reply);
  }
  WriteToClient(client, bytes);
}

// Sends a text or a list of numbers or records, padded to four bytes.
template <std::ranges::contiguous_range List>
void WriteReplyData(ClientRec& client, const List& list) {
  if (CaptureEnabled) CaptureData(client, AsBytes(list));
  if (client.swapped && sizeof(std::ranges::range_value_t<List>) > 1) {
    WriteToClient(client, ByteWriter(client.byteOrder()).list(list).bytes());
  } else {
    WriteToClient(client, AsBytes(list));
  }
}

inline std::vector<uint8_t> Joined(std::span<const Bytes> pieces) {
  std::vector<uint8_t> joined;
  for (const Bytes piece : pieces) joined.insert(joined.end(), piece.begin(), piece.end());
  return joined;
}

// Sends bytes that lie in several pieces as one list, padded to four bytes at its end.
inline void WriteReplyData(ClientRec& client, std::span<const Bytes> pieces) {
  if (CaptureEnabled) CaptureData(client, Joined(pieces));
  WriteToClient(client, pieces);
}

// `return WriteReply(client, wire::CountReply{.count = n}, atoms);`
template <class Reply, std::ranges::contiguous_range... Lists>
int WriteReply(ClientRec& client, const Reply& reply, const Lists&... lists) {
  WriteReplyHeader(client, reply, (size_t{0} + ... + Padded(AsBytes(lists).size())));
  (WriteReplyData(client, lists), ...);
  return client.noClientException;
}

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_REPLIES_H
