// The driver's sockets, by its own small numbers. None ever blocks. A socket reports waiting data once, and again only
// after a read, so data that the server leaves unread cannot keep it awake.

#ifndef QUORIX_PLATFORM_NET_SOCKET_TABLE_H
#define QUORIX_PLATFORM_NET_SOCKET_TABLE_H

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "platform/kernel/descriptor.h"
#include "platform/net/addresses.h"
#include "platform/net/reporter.h"

namespace win16::net {

// Calls that fail give -1 and leave a message with the reporter.
class SocketTable {
 public:
  explicit SocketTable(Reporter& reporter);
  ~SocketTable();

  int listen(int port);
  int connect(IpAddress host, int port, int highestLocalPort, int lowestLocalPort);
  int openUdp(int port);

  int read(int number, std::span<uint8_t> buffer);
  int write(int number, Bytes bytes);
  int sendTo(int number, IpAddress host, int port, Bytes datagram);
  // The sender's port is given as the server names it.
  int receiveFrom(int number, IpAddress& sender, int& port, std::span<uint8_t> buffer);

  void close(int number);
  void abort(int number);

  struct Peer {
    IpAddress address;
    bool isThisMachine;
  };
  std::optional<Peer> peer(int number);

 private:
  enum class Kind { Listener, Connecting, Stream, Ended, Datagram };
  struct Socket;

  Socket* find(int number);
  int add(Descriptor descriptor, Kind kind, Endpoint peer = {});
  int fail(std::string message, int number = kAnySocket);
  Descriptor bound(Kind kind, IpAddress address, int highestPort, int lowestPort);

  void onReady(Socket& socket);
  void acceptConnections(Socket& listener);
  void finishConnecting(Socket& socket);
  void reportInput(Socket& socket);
  void end(Socket& socket, int error);
  void endFailed(Socket& socket);

  Reporter& reporter_;
  std::array<std::unique_ptr<Socket>, kLargestSocket + 1> sockets_;
  int lastNumber_ = 0;
};

}  // namespace win16::net

#endif  // QUORIX_PLATFORM_NET_SOCKET_TABLE_H
