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

// Takes the next record off the ring and hands it on; the whole record is taken before any callback runs.
void HandleNextEvent(NetEventQueue& ring) {
  const auto type = Take<NetEvent>(ring);
  switch (type) {
    case NetEvent::Connected:
      HandleConnected(Take<SocketEvent>(ring).socket);
      break;
    case NetEvent::Accepted: {
      const auto accepted = Take<win16::AcceptEvent>(ring);
      CloseStaleConnections();
      HandleSocketAccepted(accepted.socket, accepted.listener);
      break;
    }
    case NetEvent::Closed:
      HandleSocketClosed(Take<SocketEvent>(ring).socket);
      break;
    case NetEvent::Error:
      HandleSocketError(Take<SocketEvent>(ring).socket);
      break;
    case NetEvent::DataReady:
    case NetEvent::DataReady2:
      HandleSocketReadable(Take<SocketEvent>(ring).socket);
      break;
    case NetEvent::ReadyMask:
      HandleReadyMask(Take<win16::MaskEvent>(ring));
      break;
    case NetEvent::Skip8:
    case NetEvent::Skip14:
      Take<SkippedEvent>(ring);
      break;
    case NetEvent::LookupDone:
    case NetEvent::LookupFailed:
    case NetEvent::LookupMessage:
      NetDispatchLookupEvent(type, Take<win16::LookupEvent>(ring));
      break;
    case NetEvent::Wrap:
      ring.head = 0;
      break;
    case NetEvent::Overflow:
      ErrorF("Network driver event queue overflow\n");
      break;
    default:
      ring.head = ring.tail = 0;
      ErrorF("Unknown event in network driver event queue: %d\n", static_cast<int>(type));
      ErrorF("Event queue flushed. Events lost\n");
  }
}

// Takes the next record off the ring as HandleNextEvent does, without handing it on, and answers its type.
NetEvent SkipNextEvent(NetEventQueue& ring) {
  const auto type = Take<NetEvent>(ring);
  switch (type) {
    case NetEvent::Connected:
    case NetEvent::Closed:
    case NetEvent::Error:
    case NetEvent::DataReady:
    case NetEvent::DataReady2:
      Take<SocketEvent>(ring);
      break;
    case NetEvent::Accepted:
      Take<win16::AcceptEvent>(ring);
      break;
    case NetEvent::ReadyMask:
      Take<win16::MaskEvent>(ring);
      break;
    case NetEvent::Skip8:
    case NetEvent::Skip14:
      Take<SkippedEvent>(ring);
      break;
    case NetEvent::LookupDone:
    case NetEvent::LookupFailed:
    case NetEvent::LookupMessage:
      Take<win16::LookupEvent>(ring);
      break;
    case NetEvent::Wrap:
      ring.head = 0;
      break;
    case NetEvent::Overflow:
      break;
    default:
      ring.head = ring.tail = 0;
  }
  return type;
}

}  // namespace

bool RingHoldsNewConnection() {
  const NetEventQueue* ring = NetDriverInfo().eventQueue;
  if (!ring || ring->head == ring->tail) return false;
  NetEventQueue unread = *ring;
  while (unread.head != unread.tail) {
    if (SkipNextEvent(unread) == NetEvent::Accepted) return true;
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
