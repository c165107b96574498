// The XDMCP client, which asks a display manager for a login session and resets the server when that ends.
// There is one exchange at a time.

#ifndef QUORIX_SERVER_OS_ACCESS_XDMCP_H
#define QUORIX_SERVER_OS_ACCESS_XDMCP_H

#include <optional>

#include "server/os/network/driver.h"

namespace quorix {

void XdmcpStartDirect(IpAddress host);
// These two pass every willing host to the front end, which starts a direct query to the one chosen.
void XdmcpStartBroadcast();
void XdmcpStartIndirect(IpAddress host);

// Ends the exchange. The first keeps the socket for the next one.
void XdmcpStop();
void XdmcpReset();

bool XdmcpSessionActive();

// Hears of every connection that finishes its set-up, with the id of the cookie it showed, and of every one that ends.
void XdmcpOpenDisplay(int socket, std::optional<int> authorization);
void XdmcpCloseDisplay(int socket);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_ACCESS_XDMCP_H
