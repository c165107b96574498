// Addresses and ports in the host's form, and how the command-line options bear on them.

#ifndef QUORIX_PLATFORM_NET_ADDRESSES_H
#define QUORIX_PLATFORM_NET_ADDRESSES_H

#include <netinet/in.h>

#include <string>

#include "platform/kernel/host_file.h"

namespace win16::net {

constexpr IpAddress kAnyAddress{0, 0, 0, 0};
constexpr IpAddress kLoopbackAddress{127, 0, 0, 1};

struct Endpoint {
  sockaddr_in value{};

  Endpoint() = default;
  Endpoint(IpAddress address, int port);

  IpAddress address() const;
  int port() const;
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&value); }
  std::string text() const;
};

// Where other machines, or on loopback other programs, can reach this one.
IpAddress LocalAddress();
IpAddress BroadcastAddress();

// Says why `port`, as the server names it, could not be bound at `endpoint`, and what to do about it.
std::string BindFailure(int error, int port, const Endpoint& endpoint);

}  // namespace win16::net

#endif  // QUORIX_PLATFORM_NET_ADDRESSES_H
