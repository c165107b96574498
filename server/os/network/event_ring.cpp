/*
 * Takes records off the driver's event ring and passes each to the socket or lookup code.
 * TakeRecord reads the type, then the body that belongs to it, and moves head along;
 * HandleNextEvent then acts on the copy. The ring is empty when head equals tail.
 * RingHoldsNewConnection runs the same reader over a copy of the ring, so looking ahead changes
 * nothing.
 */
#include "server/os/network/event_ring.h"

#include <variant>

#include "server/os/connections.h"
#include "server/os/log.h"
#include "server/os/network/hosts.h"
#include "server/os/network/socket_slots.h"

namespace quorix {
namespace {

using win16::NetEventQueue;
using win16::SocketEvent;

using SkippedEvent = std::array<uint8_t, 8>;

// Takes the next value off the ring. Past the ring's end it is zero, which is no event's type and no socket.
template <class Value>
Value Take(NetEventQueue& ring) {
  ByteReader reader(ring.records);
  // A negative head becomes a large offset, -1 for instance 65535. When a value cannot be read,
  // head moves to the ring's end, so the next type reads as zero and TakeRecord empties the ring.
  const auto value = reader.seek(static_cast<uint16_t>(ring.head)) ? reader.read<Value>() : std::nullopt;
  ring.head = static_cast<int16_t>(value ? reader.position() : ring.records.size());
  return value.value_or(Value{});
}

void HandleConnected(int socket) {
  if (socket > win16::kLargestSocket) AdoptSocket(socket);  // Which refuses it.
  HandleSocketConnected(socket);
}

void HandleReadyMask(const win16::MaskEvent& mask) {
  for (int socket = 0; socket < std::min<int>(mask.bitCount, win16::kLargestSocket + 1); ++socket) {
    // Bits count from the lowest of each byte: socket 10 is bit 2 of bits[1].
    if (mask.bits[socket / 8] >> socket % 8 & 1) HandleSocketReadable(socket);
  }
}

// One record of the ring, of whichever shape its type names.
struct Record {
  NetEvent type;
  // The shape set in TakeRecord must match the one that HandleNextEvent asks for by type, or
  // std::get throws. Types without a body keep monostate.
  std::variant<std::monostate, SocketEvent, win16::AcceptEvent, win16::MaskEvent, win16::LookupEvent> body;
};

// Takes the next record off the ring. One that names no event's type empties the ring.
Record TakeRecord(NetEventQueue& ring) {
  Record record{.type = Take<NetEvent>(ring)};
  switch (record.type) {
    case NetEvent::Connected:
    case NetEvent::Closed:
    case NetEvent::Error:
    case NetEvent::DataReady:
    case NetEvent::DataReady2:
      record.body = Take<SocketEvent>(ring);
      break;
    case NetEvent::Accepted:
      record.body = Take<win16::AcceptEvent>(ring);
      break;
    case NetEvent::ReadyMask:
      record.body = Take<win16::MaskEvent>(ring);
      break;
    case NetEvent::Skip8:
    case NetEvent::Skip14:
      Take<SkippedEvent>(ring);
      break;
    case NetEvent::LookupDone:
    case NetEvent::LookupFailed:
    case NetEvent::LookupMessage:
      record.body = Take<win16::LookupEvent>(ring);
      break;
    case NetEvent::Wrap:
      // The driver goes on at the start of the ring, so the next record is read from offset 0.
      ring.head = 0;
      break;
    case NetEvent::Overflow:
      break;
    default:
      // The length of an unknown record cannot be told, so there is no way to find the next one,
      // and everything still waiting is dropped.
      ring.head = ring.tail = 0;
  }
  return record;
}

// The whole record is taken before any callback runs.
void HandleNextEvent(NetEventQueue& ring) {
  // By now head is past this record. A callback that enters DrainEventRing again therefore goes on
  // with the next one and cannot handle this one twice.
  const Record record = TakeRecord(ring);
  const auto socket = [&record] { return std::get<SocketEvent>(record.body).socket; };
  switch (record.type) {
    case NetEvent::Connected:
      return HandleConnected(socket());
    case NetEvent::Accepted: {
      const auto& accepted = std::get<win16::AcceptEvent>(record.body);
      CloseStaleConnections();
      return HandleSocketAccepted(accepted.socket, accepted.listener);
    }
    case NetEvent::Closed:
      return HandleSocketClosed(socket());
    case NetEvent::Error:
      return HandleSocketError(socket());
    case NetEvent::DataReady:
    case NetEvent::DataReady2:
      return HandleSocketReadable(socket());
    case NetEvent::ReadyMask:
      return HandleReadyMask(std::get<win16::MaskEvent>(record.body));
    case NetEvent::LookupDone:
    case NetEvent::LookupFailed:
    case NetEvent::LookupMessage:
      return NetDispatchLookupEvent(record.type, std::get<win16::LookupEvent>(record.body));
    case NetEvent::Overflow:
      return ErrorF("Network driver event queue overflow\n");
    case NetEvent::Skip8:
    case NetEvent::Skip14:
    case NetEvent::Wrap:
      return;
    default:
      ErrorF("Unknown event in network driver event queue: %d\n", static_cast<int>(record.type));
      ErrorF("Event queue flushed. Events lost\n");
  }
}

}  // namespace

bool RingHoldsNewConnection() {
  const NetEventQueue* ring = NetDriverInfo().eventQueue;
  if (!ring || ring->head == ring->tail) return false;
  // TakeRecord moves head, and may reset both ends, so it works on a copy here.
  NetEventQueue unread = *ring;
  while (unread.head != unread.tail) {
    if (TakeRecord(unread).type == NetEvent::Accepted) return true;
  }
  return false;
}

void DrainEventRing() {
  // A callback may pump, and the driver may be unloaded meanwhile.
  while (NetEventQueue* ring = NetDriverInfo().eventQueue) {
    if (ring->head == ring->tail) return;
    HandleNextEvent(*ring);
  }
}

}  // namespace quorix
