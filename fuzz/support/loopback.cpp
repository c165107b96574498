#include "fuzz/support/loopback.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

#include "fuzz/support/choices.h"

namespace quorix::fuzz {
namespace {

struct Address {
  explicit Address(uint16_t port = 0) : value{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}} {}
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&value); }

  sockaddr_in value;
  socklen_t size = sizeof value;
};

Descriptor Tuned(Descriptor stream) {
  const int on = 1;
  const linger abrupt{.l_onoff = 1};
  setsockopt(stream.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(stream.get(), SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
  return stream;
}

Descriptor Bound(int type) {
  Descriptor result(socket(AF_INET, type | SOCK_NONBLOCK, 0));
  Address any;
  Require(bind(result.get(), any.get(), any.size) == 0, "a port is free");
  return result;
}

bool IsSet(int socket, int option) {
  int value = 0;
  socklen_t size = sizeof value;
  return getsockopt(socket, SOL_SOCKET, option, &value, &size) == 0 && value != 0;
}

}  // namespace

Descriptor ConnectTo(uint16_t port) {
  Descriptor stream = Tuned(Descriptor(socket(AF_INET, SOCK_STREAM, 0)));
  Address peer(port);
  Require(connect(stream.get(), peer.get(), peer.size) == 0, "the server listens");
  return stream;
}

Descriptor NewListener() {
  Descriptor listener = Bound(SOCK_STREAM);
  listen(listener.get(), SOMAXCONN);
  return listener;
}

Descriptor NewDatagramSocket() { return Bound(SOCK_DGRAM); }

uint16_t PortOf(const Descriptor& socket) {
  Address own;
  getsockname(socket.get(), own.get(), &own.size);
  return ntohs(own.value.sin_port);
}

Descriptor Accept(const Descriptor& listener) { return Tuned(Descriptor(accept(listener.get(), nullptr, nullptr))); }

// Only the driver's listener reuses its address.
uint16_t FindListeningPort() {
  constexpr int kMostDescriptors = 1024;
  for (int socket = 0;; ++socket) {
    Require(socket < kMostDescriptors, "the server listens");
    Address own;
    if (IsSet(socket, SO_ACCEPTCONN) && IsSet(socket, SO_REUSEADDR) && getsockname(socket, own.get(), &own.size) == 0) {
      return ntohs(own.value.sin_port);
    }
  }
}

bool Send(const Descriptor& socket, Bytes bytes) {
  return send(socket.get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) == std::ssize(bytes);
}

bool Receive(const Descriptor& socket, std::vector<uint8_t>& received) {
  static std::array<uint8_t, 1 << 16> buffer;
  for (;;) {
    const ssize_t count = recv(socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (count <= 0) return count < 0 && errno == EAGAIN;
    received.insert(received.end(), buffer.begin(), buffer.begin() + count);
  }
}

void AnswerLastSender(const Descriptor& socket) {
  Address sender;
  while (recvfrom(socket.get(), nullptr, 0, 0, sender.get(), &sender.size) >= 0) continue;
  if (sender.value.sin_port != 0) Require(connect(socket.get(), sender.get(), sender.size) == 0, "a peer can be set");
}

}  // namespace quorix::fuzz
