// Loads the real driver and calls it as the server does, with plain loopback sockets as its peers.

#ifndef QUORIX_TESTS_PLATFORM_NET_DRIVER_FIXTURE_H
#define QUORIX_TESTS_PLATFORM_NET_DRIVER_FIXTURE_H

#include "platform/byte_reader.h"
#include "platform/kernel/modules.h"
#include "platform/net/driver_interface.h"
#include "tests/platform/kernel/temporary_home.h"
#include "tests/platform/net/test_socket.h"

namespace win16 {

class NetDriver : public TemporaryHome {
 protected:
  struct Event {
    NetEvent type;
    int subject;  // A socket or a lookup handle.
    friend bool operator==(Event, Event) = default;
  };

  void SetUp() override;
  void TearDown() override;

  int start(HWND window = {});
  int call(NetEntry entry, const NetParamBlock& values = {});
  int transfer(NetEntry entry, int socket, Bytes bytes);
  std::string read(int socket, size_t most);
  std::string messages();
  int open(std::string name, int port, int highestLocalPort = 0, int lowestLocalPort = 0);

  // Sleeps until there is one.
  Event nextEvent();
  bool quiet();

  TestSocket connectPeer(IpAddress from = kLoopback);
  // A peer, and the driver's socket for it.
  std::pair<TestSocket, int> acceptPeer(IpAddress from = kLoopback);

  Library library{"qorixnet.dll"};
  NetParamBlock block;
  NetEventQueue* ring = nullptr;
  const PortHold xPortHold;
  uint16_t xPort = xPortHold.port;
  IpAddress lookedUp{};  // From the last lookup event.
};

}  // namespace win16

#endif  // QUORIX_TESTS_PLATFORM_NET_DRIVER_FIXTURE_H
