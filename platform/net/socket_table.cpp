#include "platform/net/socket_table.h"

#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/kernel/event_loop.h"
#include "platform/kernel/options.h"

namespace win16::net {
namespace {

// Between two polls. The server sees these, and turns away what it has no room for, before more are taken.
constexpr int kAcceptsAtOnce = 16;
constexpr size_t kMostBytesDiscarded = 8 << 20;

void DiscardInput(const Descriptor& socket) {
  std::array<uint8_t, 16384> scrap;
  for (size_t total = 0; total < kMostBytesDiscarded; total += scrap.size()) {
    if (recv(socket.get(), scrap.data(), scrap.size(), 0) <= 0) return;
  }
}

}  // namespace

struct SocketTable::Socket {
  int16_t number;
  Kind kind;
  Endpoint peer;
  Descriptor descriptor;
  DescriptorWatch watch;
  bool reading = true;
  bool writing = false;

  int fd() const { return descriptor.get(); }

  // A stream is watched for its failures even while the server reads none of it, so that a peer that resets its
  // connection is heard of at once, not only after every request held of it has run.
  void await(bool toRead, bool toWrite) {
    reading = toRead;
    writing = toWrite;
    watch.want(reading, writing, kind == Kind::Stream);
  }
};

SocketTable::SocketTable(Reporter& reporter) : reporter_(reporter) {}
SocketTable::~SocketTable() = default;

SocketTable::Socket* SocketTable::find(int number) {
  return number > 0 && number <= kLargestSocket ? sockets_[number].get() : nullptr;
}

int SocketTable::fail(std::string message, int number) {
  reporter_.addMessage(number, std::move(message));
  return -1;
}

// Numbers go round, so that one kept too long by mistake names nothing for as long as possible.
int SocketTable::add(Descriptor descriptor, Kind kind, Endpoint peer) {
  for (int tries = 0; tries < kLargestSocket; ++tries) {
    const int number = lastNumber_ = lastNumber_ % kLargestSocket + 1;
    if (sockets_[number]) continue;
    if (kind == Kind::Stream || kind == Kind::Connecting) EnableSocketOption(descriptor, IPPROTO_TCP, TCP_NODELAY);
    const int fd = descriptor.get();
    sockets_[number].reset(new Socket{static_cast<int16_t>(number), kind, peer, std::move(descriptor),
                                      DescriptorWatch(fd, [this, number] { onReady(*sockets_[number]); })});
    if (kind == Kind::Connecting) sockets_[number]->await(false, true);
    return number;
  }
  return fail("All sockets are in use.");
}

// A new socket on the highest free port of the range.
Descriptor SocketTable::bound(Kind kind, IpAddress address, int highestPort, int lowestPort) {
  const int type = kind == Kind::Datagram ? SOCK_DGRAM : SOCK_STREAM;
  Descriptor result(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!result) {
    fail(std::string("Cannot make a socket: ") + std::strerror(errno) + ".");
    return {};
  }
  // Only for a listener: a second connection to the same peer must find the port taken, and try the next.
  if (kind == Kind::Listener) EnableSocketOption(result, SOL_SOCKET, SO_REUSEADDR);
  for (int port = highestPort;; --port) {
    Endpoint local(address, PlatformOptions().listeningPort(port));
    if (bind(result.get(), local.get(), sizeof local.value) == 0) return result;
    const int error = errno;
    if (error == EADDRINUSE && port > lowestPort) continue;
    fail(BindFailure(error, port, local));
    return {};
  }
}

int SocketTable::listen(int port) {
  const IpAddress address = PlatformOptions().listenAddress;
  Descriptor listener = bound(Kind::Listener, address, port, port);
  if (!listener) return -1;
  if (::listen(listener.get(), SOMAXCONN) == 0) return add(std::move(listener), Kind::Listener);
  const int error = errno;
  return fail(BindFailure(error, port, {address, PlatformOptions().listeningPort(port)}));
}

int SocketTable::connect(IpAddress host, int port, int highestLocalPort, int lowestLocalPort) {
  Descriptor stream =
      bound(Kind::Connecting, kAnyAddress, highestLocalPort, lowestLocalPort ? lowestLocalPort : highestLocalPort);
  if (!stream) return -1;
  Endpoint remote(host, PlatformOptions().mappedPort(port));
  const int error = ::connect(stream.get(), remote.get(), sizeof remote.value) == 0 ? 0 : errno;
  const int number = add(std::move(stream), Kind::Connecting, remote);
  // However soon a refusal comes, the server hears of it in the same way.
  if (number > 0 && error != 0 && error != EINPROGRESS) end(*sockets_[number], error);
  return number;
}

int SocketTable::openUdp(int port) {
  Descriptor datagrams = bound(Kind::Datagram, PlatformOptions().listenAddress, port, port);
  if (!datagrams) return -1;
  EnableSocketOption(datagrams, SOL_SOCKET, SO_BROADCAST);
  return add(std::move(datagrams), Kind::Datagram);
}

void SocketTable::onReady(Socket& socket) {
  if (socket.kind == Kind::Listener) return acceptConnections(socket);
  if (socket.kind == Kind::Connecting) return finishConnecting(socket);
  const auto ready = socket.watch.readiness();
  if (socket.writing && ready.writable) {
    socket.await(socket.reading, false);
    reporter_.wake(UM_NETDRV_NOTIFY);
  }
  if (socket.reading && ready.readable) return reportInput(socket);
  if (socket.kind == Kind::Stream && ready.failed) endFailed(socket);
}

void SocketTable::acceptConnections(Socket& listener) {
  for (int i = 0; i < kAcceptsAtOnce; ++i) {
    Endpoint remote;
    socklen_t size = sizeof remote.value;
    Descriptor stream(accept4(listener.fd(), remote.get(), &size, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!stream) {
      // Without descriptors the listener would stay ready for ever. It resumes when a socket closes.
      if (errno == EMFILE || errno == ENFILE) listener.await(false, false);
      return;
    }
    // Without the memory to keep it, the connection is closed at once, and the next one waits for another pass.
    int number = 0;
    try {
      number = add(std::move(stream), Kind::Stream, remote);
      if (number > 0) reporter_.report(NetEvent::Accepted, AcceptEvent{static_cast<int16_t>(number), listener.number});
    } catch (const std::bad_alloc&) {
      if (number > 0) abort(number);
      return;
    }
  }
}

void SocketTable::finishConnecting(Socket& socket) {
  int error = 0;
  socklen_t size = sizeof error;
  getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
  if (error != 0) return end(socket, error);
  socket.kind = Kind::Stream;
  socket.await(true, false);
  reporter_.report(NetEvent::Connected, SocketEvent{socket.number});
}

void SocketTable::reportInput(Socket& socket) {
  if (socket.kind == Kind::Stream && socket.watch.readiness().ended) {
    uint8_t next = 0;
    const ssize_t count = recv(socket.fd(), &next, 1, MSG_PEEK);
    if (count <= 0) return end(socket, count == 0 ? 0 : errno);
  }
  // Watched until the server has been told, so that memory running out in between leaves it to be told again.
  reporter_.report(NetEvent::DataReady, SocketEvent{socket.number});
  socket.await(false, socket.writing);
}

// Nothing more can pass either way. Without an error to give, that is because nothing can be written.
void SocketTable::endFailed(Socket& socket) {
  int error = 0;
  socklen_t size = sizeof error;
  getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
  end(socket, error != 0 ? error : EPIPE);
}

// No more will come in. A peer that has only closed its own direction can still be written to.
void SocketTable::end(Socket& socket, int error) {
  // A program that exits with events unread resets its connection, which is not worth a line in the log.
  if (error != 0 && (error != ECONNRESET || socket.kind == Kind::Connecting)) {
    fail("Connection to " + socket.peer.text() + " failed: " + std::strerror(error) + ".", socket.number);
  }
  socket.kind = Kind::Ended;
  socket.await(false, socket.writing && error == 0);
  reporter_.report(error == 0 ? NetEvent::Closed : NetEvent::Error, SocketEvent{socket.number});
}

int SocketTable::read(int number, std::span<uint8_t> buffer) {
  Socket* socket = find(number);
  if (!socket) return -1;
  if (socket->kind != Kind::Stream || buffer.empty()) return 0;
  const ssize_t count = recv(socket->fd(), buffer.data(), buffer.size(), 0);
  if (count > 0 || (count < 0 && WouldBlock())) {
    socket->await(true, socket->writing);
    return static_cast<int>(std::max<ssize_t>(count, 0));
  }
  end(*socket, count == 0 ? 0 : errno);
  return static_cast<int>(count);
}

int SocketTable::write(int number, Bytes bytes) {
  Socket* socket = find(number);
  if (!socket) return -1;
  if (socket->kind == Kind::Connecting) return 0;
  const ssize_t count = send(socket->fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (count < 0 && !WouldBlock()) {
    const int error = errno;
    return fail("Cannot write to " + socket->peer.text() + ": " + std::strerror(error) + ".", number);
  }
  if (count < std::ssize(bytes)) socket->await(socket->reading, true);
  return static_cast<int>(std::max<ssize_t>(count, 0));
}

int SocketTable::sendTo(int number, IpAddress host, int port, Bytes datagram) {
  Socket* socket = find(number);
  if (!socket) return -1;
  Endpoint remote(host, PlatformOptions().mappedPort(port));
  const ssize_t count = sendto(socket->fd(), datagram.data(), datagram.size(), 0, remote.get(), sizeof remote.value);
  if (count >= 0 || WouldBlock()) return static_cast<int>(std::max<ssize_t>(count, 0));
  const int error = errno;
  reporter_.report(NetEvent::Error, SocketEvent{socket->number});
  return fail("Cannot send to " + remote.text() + ": " + std::strerror(error) + ".", number);
}

int SocketTable::receiveFrom(int number, IpAddress& sender, int& port, std::span<uint8_t> buffer) {
  Socket* socket = find(number);
  if (!socket || socket->kind != Kind::Datagram) return -1;
  socket->await(true, false);
  Endpoint remote;
  socklen_t size = sizeof remote.value;
  const ssize_t count = recvfrom(socket->fd(), buffer.data(), buffer.size(), 0, remote.get(), &size);
  sender = remote.address();
  port = PlatformOptions().namedPort(remote.port());
  return static_cast<int>(std::max<ssize_t>(count, 0));
}

void SocketTable::close(int number) {
  const Socket* socket = find(number);
  if (!socket) return;
  // Closing over unread data resets the connection, and the peer could lose what was last written to it.
  if (socket->kind == Kind::Stream) DiscardInput(socket->descriptor);
  sockets_[number].reset();
  reporter_.withdraw(number);
  for (const auto& other : sockets_) {
    if (other && other->kind == Kind::Listener) other->await(true, false);
  }
}

void SocketTable::abort(int number) {
  const linger atOnce{.l_onoff = 1, .l_linger = 0};
  if (const Socket* socket = find(number)) setsockopt(socket->fd(), SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
  close(number);
}

std::optional<SocketTable::Peer> SocketTable::peer(int number) {
  const Socket* socket = find(number);
  if (!socket || socket->peer.value.sin_family != AF_INET) return std::nullopt;
  Endpoint local;
  socklen_t size = sizeof local.value;
  const IpAddress address = socket->peer.address();
  const bool sameAddress = getsockname(socket->fd(), local.get(), &size) == 0 && local.address() == address;
  return Peer{address, sameAddress || address == kLoopbackAddress};
}

}  // namespace win16::net
