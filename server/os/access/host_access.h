// Which hosts may connect without a cookie. Access control starts off on loopback and on beyond it, is on during an
// XDMCP exchange, and can be changed by clients only then.

#ifndef QUORIX_SERVER_OS_ACCESS_HOST_ACCESS_H
#define QUORIX_SERVER_OS_ACCESS_HOST_ACCESS_H

#include <cstdint>
#include <vector>

#include "include/client.h"
#include "server/os/network/sockets.h"

namespace quorix {

struct HostEntry {
  uint8_t family = FamilyInternet;
  std::vector<uint8_t> address;
  friend bool operator==(const HostEntry&, const HostEntry&) = default;
};

// These three answer an X error code, with the client's error value set.
int AddHost(ClientRec& client, uint8_t family, Bytes address);
int RemoveHost(ClientRec& client, uint8_t family, Bytes address);
int ChangeAccessControl(bool enabled);

// Newest first.
const std::vector<HostEntry>& GetHosts();
bool AccessControlEnabled();

// Sets the start state, and beyond loopback reads the configured hosts from HOSTS in the home folder.
void LoadHostAccessList();
// Leaves only the configured hosts valid.
void ResetHosts();
// Makes the configured hosts valid again, beside the others.
void AddLocalHosts();
void NewHost(IpAddress address);
bool ValidHost(const std::optional<Peer>& peer);

void AccessUsingXdmcp();
void AccessNotUsingXdmcp();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_ACCESS_HOST_ACCESS_H
