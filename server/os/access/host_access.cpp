#include "server/os/access/host_access.h"

#include "platform/kernel/files.h"
#include "platform/kernel/options.h"
#include "server/os/log.h"
#include "server/os/network/hosts.h"

namespace quorix {
namespace {

constexpr size_t kLongestAddress = 20;
// As many as always fit the 64 KB of one ListHosts reply.
constexpr size_t kMostHosts = 2730;

struct HostAccess {
  bool onAtStart = false;
  bool enabled = false;
  bool usingXdmcp = false;
  std::vector<IpAddress> configured;
  std::vector<HostEntry> valid;
};

HostAccess access;

HostEntry MakeEntry(uint8_t family, Bytes address) { return {family, {address.begin(), address.end()}}; }

bool IsListed(const HostEntry& entry) { return std::ranges::find(access.valid, entry) != access.valid.end(); }

void Insert(HostEntry entry) {
  if (!IsListed(entry)) access.valid.insert(access.valid.begin(), std::move(entry));
}

int CheckHostChange(ClientRec& client, Bytes address) {
  if (!access.usingXdmcp) return BadAccess;
  if (address.size() > kLongestAddress) return client.fail(BadValue, static_cast<uint32_t>(address.size()));
  return Success;
}

// A line with only a name takes its address from another line, or else from the driver's own table.
void Configure(const std::vector<NamedHost>& file) {
  for (const NamedHost& host : file) {
    auto address = host.address != IpAddress{} ? host.address : AddressIn(file, host.name);
    if (!address) address = AddressIn(ReadDriverHostTable(), host.name);
    if (address) {
      access.configured.push_back(*address);
    } else {
      ErrorF("Could not find IP address for host %s for access control list\n", host.name.c_str());
    }
  }
}

}  // namespace

int AddHost(ClientRec& client, uint8_t family, Bytes address) {
  if (const int error = CheckHostChange(client, address)) return error;
  HostEntry entry = MakeEntry(family, address);
  if (access.valid.size() >= kMostHosts && !IsListed(entry)) return BadAlloc;
  Insert(std::move(entry));
  return Success;
}

int RemoveHost(ClientRec& client, uint8_t family, Bytes address) {
  if (const int error = CheckHostChange(client, address)) return error;
  std::erase(access.valid, MakeEntry(family, address));
  return Success;
}

int ChangeAccessControl(bool enabled) {
  if (!access.usingXdmcp) return BadAccess;
  access.enabled = enabled;
  return Success;
}

const std::vector<HostEntry>& GetHosts() { return access.valid; }

bool AccessControlEnabled() { return access.enabled; }

void LoadHostAccessList() {
  const bool on = !win16::PlatformOptions().listensOnLoopback();
  access = {.onAtStart = on, .enabled = on};
  // Only the user's own file grants access, whichever table names the hosts.
  const auto path = win16::FindPath("HOSTS", win16::GetWindowsDirectory());
  if (on && path) Configure(ReadHostFile(*path));
}

void ResetHosts() {
  access.valid.clear();
  AddLocalHosts();
}

void AddLocalHosts() {
  for (const IpAddress address : access.configured) NewHost(address);
}

void NewHost(IpAddress address) { Insert(MakeEntry(FamilyInternet, address)); }

bool ValidHost(const std::optional<Peer>& peer) {
  if (!access.enabled) return true;
  if (!peer) return false;
  if (access.onAtStart && peer->isThisMachine) return true;
  return std::ranges::any_of(access.valid, [&](const HostEntry& entry) {
    return entry.family == FamilyInternet && AsText(entry.address).starts_with(AsText(peer->address));
  });
}

void AccessUsingXdmcp() { access.usingXdmcp = access.enabled = true; }

void AccessNotUsingXdmcp() {
  access.usingXdmcp = false;
  access.enabled = access.onAtStart;
  // The list goes on being checked, so what the exchange changed in it must not outlast the exchange.
  if (access.onAtStart) ResetHosts();
}

}  // namespace quorix
