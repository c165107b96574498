/*
 * Keeps a listening socket for X clients and plans a new try when it is gone. Use installs a
 * socket or notes the failure, and ListenerTimeout tells how long until ListenAgainIfDue has work.
 */
#include "server/os/listener.h"

#include "platform/kernel/clock.h"
#include "server/os/network/socket_slots.h"

namespace quorix {
namespace {

constexpr uint32_t kRetryDelayMs = 1000;

struct Listener {
  SocketCallbacks callbacks;
  int socket = -1;
  bool lost = false;
  std::optional<uint32_t> retryTime;
};

Listener listener;

bool Use(int socket) {
  listener.lost = socket < 0 && !NetDriverInfo().separateAcceptSocket;
  if (socket < 0) return false;
  listener.socket = socket;
  listener.retryTime.reset();
  NetSetCallbacks(socket, listener.callbacks);
  return true;
}

void ListenOrRetryLater() {
  if (!Use(NetDrvListen(win16::kXPort))) listener.retryTime = win16::GetTickCount() + kRetryDelayMs;
}

}  // namespace

bool StartListener(SocketCallbacks callbacks) {
  listener = {.callbacks = std::move(callbacks)};
  return Use(AdoptSocket(NetDrvStart()));
}

bool ListenerIsLost() { return listener.lost; }

void ListenerAccepted(int socket) {
  // The driver may turn the listening socket itself into the connection. Forgetting it here keeps
  // its later close from planning a retry in ListenerClosed.
  if (socket == listener.socket) listener.socket = -1;
  if (NetDriverInfo().relistenAfterAccept) Use(NetDrvListen(win16::kXPort));
}

void ListenerClosed(int socket) {
  NetDrvClose(socket);
  if (socket != listener.socket) return;
  listener.socket = -1;
  // A retry time of now makes the next ListenAgainIfDue listen without the one-second delay that
  // follows a failed try.
  listener.retryTime = win16::GetTickCount();
}

void ListenerHasRoom() {
  if (listener.lost && NetDriverInfo().relistenAfterAccept) ListenOrRetryLater();
}

void ListenAgainIfDue() {
  if (ListenerTimeout() == 0) ListenOrRetryLater();
}

std::optional<int> ListenerTimeout() {
  if (!listener.retryTime) return std::nullopt;
  return win16::TicksUntil(*listener.retryTime);
}

}  // namespace quorix
