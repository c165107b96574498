#include "server/os/network/event_ring.h"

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
    if (mask.bits[socket / 8] >> socket % 8 & 1) HandleSocketReadable(socket);
  }
}

// Takes the next record off the ring and, when `act` is set, hands it on; the whole record is taken before any callback
// runs. Answers the record's type.
NetEvent HandleNextEvent(NetEventQueue& ring, bool act) {
  const auto type = Take<NetEvent>(ring);
  switch (type) {
    case NetEvent::Connected:
      if (const int socket = Take<SocketEvent>(ring).socket; act) HandleConnected(socket);
      break;
    case NetEvent::Accepted:
      if (const auto accepted = Take<win16::AcceptEvent>(ring); act) {
        CloseStaleConnections();
        HandleSocketAccepted(accepted.socket, accepted.listener);
      }
      break;
    case NetEvent::Closed:
      if (const int socket = Take<SocketEvent>(ring).socket; act) HandleSocketClosed(socket);
      break;
    case NetEvent::Error:
      if (const int socket = Take<SocketEvent>(ring).socket; act) HandleSocketError(socket);
      break;
    case NetEvent::DataReady:
    case NetEvent::DataReady2:
      if (const int socket = Take<SocketEvent>(ring).socket; act) HandleSocketReadable(socket);
      break;
    case NetEvent::ReadyMask:
      if (const auto mask = Take<win16::MaskEvent>(ring); act) HandleReadyMask(mask);
      break;
    case NetEvent::Skip8:
    case NetEvent::Skip14:
      Take<SkippedEvent>(ring);
      break;
    case NetEvent::LookupDone:
    case NetEvent::LookupFailed:
    case NetEvent::LookupMessage:
      if (const auto lookup = Take<win16::LookupEvent>(ring); act) NetDispatchLookupEvent(type, lookup);
      break;
    case NetEvent::Wrap:
      ring.head = 0;
      break;
    case NetEvent::Overflow:
      if (act) ErrorF("Network driver event queue overflow\n");
      break;
    default:
      ring.head = ring.tail = 0;
      if (!act) break;
      ErrorF("Unknown event in network driver event queue: %d\n", static_cast<int>(type));
      ErrorF("Event queue flushed. Events lost\n");
  }
  return type;
}

}  // namespace

bool RingHoldsNewConnection() {
  const NetEventQueue* ring = NetDriverInfo().eventQueue;
  if (!ring || ring->head == ring->tail) return false;
  NetEventQueue unread = *ring;
  while (unread.head != unread.tail) {
    if (HandleNextEvent(unread, false) == NetEvent::Accepted) return true;
  }
  return false;
}

void DrainEventRing() {
  // A callback may pump, and the driver may be unloaded meanwhile.
  while (NetEventQueue* ring = NetDriverInfo().eventQueue) {
    if (ring->head == ring->tail) return;
    HandleNextEvent(*ring, true);
  }
}

}  // namespace quorix
