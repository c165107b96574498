/*
 * Converts between the program's addresses and the host's socket form, picks the address at which
 * this machine is reached, and words bind errors for the user. The listening option steers both
 * the local and the broadcast address.
 */
#include "platform/net/addresses.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/kernel/options.h"

namespace win16::net {
namespace {

IpAddress FirstInterfaceAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return kLoopbackAddress;
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(list, freeifaddrs);
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    // Both flags are tested at once: a running loopback interface has both bits and a stopped one
    // lacks IFF_RUNNING, so neither matches.
    if ((entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) != IFF_RUNNING) continue;
    return std::bit_cast<IpAddress>(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
  }
  return kLoopbackAddress;
}

}  // namespace

// The port is swapped to network order, but the address bytes are copied as they stand, first
// number first.
Endpoint::Endpoint(IpAddress address, int port)
    : value{.sin_family = AF_INET,
            .sin_port = htons(static_cast<uint16_t>(port)),
            .sin_addr = std::bit_cast<in_addr>(address)} {}

IpAddress Endpoint::address() const { return std::bit_cast<IpAddress>(value.sin_addr); }

int Endpoint::port() const { return ntohs(value.sin_port); }

std::string Endpoint::text() const { return DottedAddress(address()) + " port " + std::to_string(port()); }

IpAddress LocalAddress() {
  const IpAddress address = PlatformOptions().listenAddress;
  // The wildcard address is no use as a destination, so a real interface's address stands in for
  // it, or loopback if none is found.
  return address == kAnyAddress ? FirstInterfaceAddress() : address;
}

// On loopback this machine is the whole network.
IpAddress BroadcastAddress() {
  return PlatformOptions().listensOnLoopback() ? kLoopbackAddress : IpAddress{255, 255, 255, 255};
}

std::string BindFailure(int error, int port, const Endpoint& endpoint) {
  const std::string start = "Cannot use " + endpoint.text() + ": ";
  // The option takes the port as the server names it, which may differ from the one in `endpoint`:
  // for 80 the advice reads "--port 80=OTHER".
  const std::string remap = "--port " + std::to_string(port) + "=OTHER";
  switch (error) {
    case EADDRINUSE:
      return start + "it is in use. Choose another with " + (port == kXPort ? "--display" : remap) + ".";
    case EACCES:
      return start + "it needs privilege. Grant the program CAP_NET_BIND_SERVICE, or choose another with " + remap +
             ".";
    case EADDRNOTAVAIL:
      return start + "this machine has no such address. Choose another with --listen.";
    default:
      return start + std::strerror(error) + ".";
  }
}

}  // namespace win16::net
