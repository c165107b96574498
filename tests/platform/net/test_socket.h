// A plain loopback socket, to play the peer of the network driver.

#ifndef QUORIX_TESTS_PLATFORM_NET_TEST_SOCKET_H
#define QUORIX_TESTS_PLATFORM_NET_TEST_SOCKET_H

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <bit>

#include "platform/kernel/descriptor.h"
#include "platform/kernel/host_file.h"

namespace win16 {

constexpr IpAddress kLoopback{127, 0, 0, 1};

inline sockaddr_in LoopbackAddress(int port, IpAddress address = kLoopback) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = std::bit_cast<in_addr>(address)};
}

// It blocks, and is on a free port.
struct TestSocket {
  TestSocket() : TestSocket(SOCK_STREAM) {}

  // A shared socket lets a listener that allows the reuse bind its port as well, as long as it does not listen itself.
  explicit TestSocket(int type, IpAddress address = kLoopback, bool shared = false)
      : descriptor(socket(AF_INET, type, 0)) {
    if (shared) EnableSocketOption(descriptor, SOL_SOCKET, SO_REUSEADDR);
    sockaddr_in local = LoopbackAddress(0, address);
    socklen_t size = sizeof local;
    EXPECT_EQ(bind(fd(), reinterpret_cast<sockaddr*>(&local), size), 0);
    getsockname(fd(), reinterpret_cast<sockaddr*>(&local), &size);
    port = ntohs(local.sin_port);
  }

  int fd() const { return descriptor.get(); }

  void connectTo(int remotePort) const {
    const sockaddr_in remote = LoopbackAddress(remotePort);
    EXPECT_EQ(connect(fd(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote), 0);
  }

  Descriptor descriptor;
  uint16_t port = 0;
};

// Keeps a port for a listener of the driver's, which allows the reuse: no other program can be given the port
// meanwhile, as it could be one that had been let go.
struct PortHold : TestSocket {
  PortHold() : TestSocket(SOCK_STREAM, kLoopback, true) {}
};

}  // namespace win16

#endif  // QUORIX_TESTS_PLATFORM_NET_TEST_SOCKET_H
