// The socket on which X clients connect. It lives across generations, and is opened again when the driver closes it or
// uses it up for a connection.

#ifndef QUORIX_SERVER_OS_LISTENER_H
#define QUORIX_SERVER_OS_LISTENER_H

#include <optional>

#include "server/os/network/sockets.h"

namespace quorix {

// Starts the driver. Every connection accepted gets the callbacks.
bool StartListener(SocketCallbacks callbacks);

// Whether the driver had no socket left to listen on, in which case new connections are refused.
bool ListenerIsLost();

// What the connection code hears and does.
void ListenerAccepted(int socket);
void ListenerClosed(int socket);
void ListenerHasRoom();

void ListenAgainIfDue();
std::optional<int> ListenerTimeout();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_LISTENER_H
