// Host names: lookups that never keep the server waiting, and the table of known hosts.

#ifndef QUORIX_SERVER_OS_NETWORK_HOSTS_H
#define QUORIX_SERVER_OS_NETWORK_HOSTS_H

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "server/os/network/driver.h"

namespace quorix {

using win16::NamedHost;
using win16::NetEvent;

// Hears LookupDone with the address or LookupFailed, once; before that, LookupMessage when the driver has messages.
using LookupCallback = std::function<void(NetEvent event, IpAddress address)>;

struct HostLookup {
  int32_t host = 0;                  // For NetDrvOpen.
  std::optional<IpAddress> address;  // None while the answer is still to come through the callback.
};

// Takes a name or a dotted address. Nothing when the host cannot be found. `context` only serves to cancel.
std::optional<HostLookup> NetDrvInitConnection(std::string_view name, LookupCallback callback, const void* context);
void NetRemoveLookupHandlersFor(const void* context);
void NetDispatchLookupEvent(NetEvent event, const win16::LookupEvent& lookup);

// The entries of the hosts file, or of the driver's own table when there is no file.
std::vector<NamedHost> ReadHostTable();
std::vector<NamedHost> ReadHostFile(const std::filesystem::path& path);
std::vector<NamedHost> ReadDriverHostTable();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_NETWORK_HOSTS_H
