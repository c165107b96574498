// The network driver as a whole: loading it, starting it, and the calls that concern no one socket.

#ifndef QUORIX_SERVER_OS_NETWORK_DRIVER_H
#define QUORIX_SERVER_OS_NETWORK_DRIVER_H

#include <filesystem>
#include <optional>
#include <string>

#include "platform/handles.h"
#include "platform/net/driver_interface.h"

namespace quorix {

using win16::IpAddress;
using win16::kAnySocket;

// A driver that is missing or of another version is a fatal error.
void NetDrvLoad();
// Gives the socket that listens for X clients, or a negative number.
int NetDrvStart();
// Does nothing when no driver is loaded.
void NetDrvUnload();
void NetDrvReset();

// For the driver's own two window messages, and for the result of a serial-line login.
int NetDrvMessageProc(uint16_t window, unsigned message, win16::WPARAM wParam, win16::LPARAM lParam);

// Takes the oldest waiting message about the socket.
std::optional<std::string> NetDrvGetLastError(int socket = kAnySocket);
// Takes them all, and logs each as "Network <kind>: <message>".
void LogDriverMessages(const char* kind, int socket = kAnySocket);

const win16::NetDriverBlock& NetDriverInfo();
IpAddress NetDrvLocalAddress();
// The hosts file. Empty when the driver's own table serves.
const std::filesystem::path& HostTablePath();

// For the binding's own use. A missing entry point, like a missing driver, fails with -1.
int CallDriver(win16::NetEntry entry, win16::NetParamBlock& values);
int CallDriver(win16::NetEntry entry, win16::NetParamBlock&& values = {});
std::string TextOf(const win16::NetText& text);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_NETWORK_DRIVER_H
