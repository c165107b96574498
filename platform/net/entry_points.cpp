// The driver's nineteen entry points. Each unpacks the parameter block as driver_interface.h describes.

#include <deque>
#include <optional>

#include "platform/kernel/event_loop.h"
#include "platform/net/resolver.h"
#include "platform/net/socket_table.h"

namespace win16::net {
namespace {

// The sockets and the resolver hold references to the reporter, and the description points at its
// ring. So the reporter must stay declared first, and a Driver must never be moved once built.
struct Driver {
  Reporter reporter;
  SocketTable sockets{reporter};
  Resolver resolver{reporter};
  std::deque<NamedHost> unreadHosts;
  NetDriverBlock description{.description{"TCP/IP over sockets"},
                             .name{"QORIXNET"},
                             .eventQueue = &reporter.ring(),
                             .separateAcceptSocket = true,
                             .idleHook = true};
};

// From setup_ovl to stop_net.
std::optional<Driver> driver;
NetParamBlock* block = nullptr;

// A negative count becomes 0, since as a size_t it would claim a huge buffer.
std::span<uint8_t> Data() {
  return {static_cast<uint8_t*>(block->buffer), static_cast<size_t>(std::max(block->count, 0))};
}

IpAddress& Address() { return *static_cast<IpAddress*>(block->buffer2); }

// Text longer than the buffer is cut. The copy returns how many characters it wrote, which is also
// where the terminator goes: 3 for "abc".
void GiveText(void* buffer, std::string_view text) {
  NetText& out = *static_cast<NetText*>(buffer);
  out[text.copy(out.data(), out.size() - 1)] = '\0';
}

void GiveHost(IpAddress address, std::string_view name) {
  *static_cast<HostRecord*>(block->buffer) = {.length = sizeof address, .address = address};
  GiveText(block->buffer2, name);
}

}  // namespace

extern "C" {

int dll_setup_ovl(NetParamBlock* shared) {
  block = shared;
  block->result = reinterpret_cast<intptr_t>(&driver.emplace().description);
  return 0;
}

int dll_start_net() {
  // On entry count holds the window handle, and on return the largest socket number, so it must be
  // read here before it is overwritten below.
  driver->reporter.setWindow({static_cast<uint16_t>(block->count)});
  GiveHost(LocalAddress(), "");
  GiveText(block->buffer3, HomeHostFile().native());
  block->count = kLargestSocket;
  return driver->sockets.listen(kXPort);
}

int dll_stop_net() {
  driver.reset();
  return 0;
}

// Only a serial line has anything to reset.
int dll_reset_net() { return 0; }

int dll_listen() { return driver->sockets.listen(block->count); }

int dll_write() { return driver->sockets.write(block->socket, Data()); }

int dll_read() { return driver->sockets.read(block->socket, Data()); }

// The buffer field holds a host number from dll_init_connection, not a pointer. Its address is
// missing while the lookup still runs, after it failed, or once the number has been dropped.
int dll_open() {
  const auto address = driver->resolver.addressOf(static_cast<int32_t>(reinterpret_cast<intptr_t>(block->buffer)));
  if (address) return driver->sockets.connect(*address, block->count, block->extra1, block->extra2);
  const std::string name = static_cast<const char*>(block->buffer2);
  driver->reporter.addMessage(kAnySocket, "The address of " + name + " is not known.");
  return -1;
}

int dll_close() {
  driver->sockets.close(block->socket);
  return 0;
}

// A server that has nothing to do is about to sleep in the same poll, so a round trip needs no second one here.
int dll_events() {
  PollDescriptorsIfDue();
  return driver->reporter.publish();
}

int dll_get_all_host_data() {
  std::deque<NamedHost>& hosts = driver->unreadHosts;
  // Any request but the next host starts over, and one that is neither first nor next only empties
  // the list and gives 0.
  if (block->count != kNextHost) hosts.clear();
  if (block->count == kFirstHost) std::ranges::move(SystemHostTable(), std::back_inserter(hosts));
  if (hosts.empty()) return 0;
  GiveHost(hosts.front().address, hosts.front().name);
  hosts.pop_front();
  return 1;
}

int dll_get_hostdata() {
  const auto peer = driver->sockets.peer(block->socket);
  if (!peer) return 0;
  GiveHost(peer->address, DottedAddress(peer->address));
  block->extra1 = peer->isThisMachine;
  return 1;
}

int dll_init_connection() {
  const auto lookup = driver->resolver.lookUp(static_cast<const char*>(block->buffer));
  // A known host has just been stored with its address, so the optional is filled here. For a
  // running lookup the address comes later, in its event.
  if (lookup.outcome == kHostKnown) Address() = *driver->resolver.addressOf(lookup.host);
  block->result = lookup.host;
  return lookup.outcome;
}

int dll_get_last_error() {
  const auto message = driver->reporter.takeMessage(block->socket);
  if (message) GiveText(block->buffer, *message);
  return message.has_value();
}

int dll_udp_open_port() { return driver->sockets.openUdp(block->count); }

int dll_udp_sendto() {
  return driver->sockets.sendTo(block->socket, block->extra1 ? BroadcastAddress() : Address(), block->extra2, Data());
}

int dll_udp_recvfrom() {
  int port = 0;
  // For a number that is no datagram socket this gives -1, the address is left as it was and
  // extra2 becomes 0.
  const int count = driver->sockets.receiveFrom(block->socket, Address(), port, Data());
  block->extra2 = port;
  return count;
}

int dll_tcp_force_close_port() {
  driver->sockets.abort(block->socket);
  return 0;
}

// Publishing also lets the next event post a window message again.
int dll_message_proc() { return driver->reporter.publish(); }

}  // extern "C"

}  // namespace win16::net
