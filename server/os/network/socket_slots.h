// The socket table, as the connection code and the wait loop see it. Everyone else needs only sockets.h.

#ifndef QUORIX_SERVER_OS_NETWORK_SOCKET_SLOTS_H
#define QUORIX_SERVER_OS_NETWORK_SOCKET_SLOTS_H

#include <optional>

#include "server/os/network/sockets.h"

namespace quorix {

// Gives a slot to a socket that the driver has made. One that cannot have a slot is closed, and the answer is -1.
int AdoptSocket(int socket);

// Without the bookkeeping of a callback socket: an X connection has its own buffers and chooses when to read.
int DriverWrite(int socket, Bytes bytes);
int DriverRead(int socket, std::span<uint8_t> buffer);
// For a socket that has no slot.
void DriverClose(int socket);

bool SocketTableIsFull();
size_t SocketSlotsInUse();

// Has the driver fill its ring. False when there are no events.
bool NetDrvEvents();

// The driver's events. Each ignores a socket without a slot.
void HandleSocketAccepted(int socket, int listener);
void HandleSocketConnected(int socket);
void HandleSocketReadable(int socket);
void HandleSocketError(int socket);
void HandleSocketClosed(int socket);

// Writes kept bytes, repeats read callbacks that left data behind, and finishes closing sockets.
void ServeCallbackSockets();
// In how many milliseconds that is due even if the driver stays silent.
std::optional<int> CallbackSocketsTimeout();

// The shorter of two waits, where none is for ever.
constexpr std::optional<int> Sooner(std::optional<int> a, std::optional<int> b) {
  if (a && b) return std::min(a, b);
  return a ? a : b;
}

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_NETWORK_SOCKET_SLOTS_H
