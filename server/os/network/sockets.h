// Sockets by the driver's numbers. Nothing here blocks. The server's own sockets (font servers, remote starts, XDMCP)
// have callbacks, which run in the wait loop and may close any socket, their own included.

#ifndef QUORIX_SERVER_OS_NETWORK_SOCKETS_H
#define QUORIX_SERVER_OS_NETWORK_SOCKETS_H

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "include/basics.h"
#include "server/os/network/driver.h"

namespace quorix {

// Any may be empty. A connection accepted on a listener takes over its callbacks, and comes with onConnect. A
// listener's onFull hears of a connection that comes while every slot is taken, and may close a socket to make room;
// when it does not, the new socket gets no slot and is onFull's to close (with DriverClose).
struct SocketCallbacks {
  std::function<void(int socket)> onConnect, onError, onClosed, onReadReady, onWriteReady, onFull;
};
void NetSetCallbacks(int socket, SocketCallbacks callbacks);

// These three give the socket, or -1 with the reason among the driver's messages.
int NetDrvListen(int port);
// `host` comes from NetDrvInitConnection. A local port of 0 is any; one in use is counted down to `lowestLocalPort`.
int NetDrvOpen(int32_t host, std::string_view hostName, int port, int localPort = 0, int lowestLocalPort = 0);
int NetDrvUdpOpenPort(int port);

// The bytes taken, or a negative number on an error. A callback socket keeps up to 1024 bytes that cannot go out yet.
int NetDrvWrite(int socket, Bytes bytes);
// The bytes read, 0 when there are none, or a negative number on an error. The stream's end comes as onClosed.
int NetDrvRead(int socket, std::span<uint8_t> buffer);

struct UdpTarget {
  IpAddress address{};
  int port = 0;
  bool broadcast = false;
};
int NetDrvUdpSendto(int socket, const UdpTarget& target, Bytes datagram);
struct UdpSender {
  IpAddress address{};
  int port = 0;
};
int NetDrvUdpRecvfrom(int socket, UdpSender& sender, std::span<uint8_t> buffer);

// After either, no callback of the socket runs again; a number that is not open is ignored. The first lets kept bytes
// go out for a while.
void NetDrvClose(int socket);
void NetDrvForceClose(int socket);

struct Peer {
  IpAddress address{};
  bool isThisMachine = false;
};
std::optional<Peer> NetDrvGetHostData(int socket);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_NETWORK_SOCKETS_H
