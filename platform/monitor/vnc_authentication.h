// VNC authentication: the viewer proves that it knows the password by enciphering a random challenge with it.

#ifndef QUORIX_PLATFORM_MONITOR_VNC_AUTHENTICATION_H
#define QUORIX_PLATFORM_MONITOR_VNC_AUTHENTICATION_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace win16 {

using VncChallenge = std::array<uint8_t, 16>;

// Eight letters and digits, which is all of a password that the protocol uses.
std::string RandomVncPassword();
VncChallenge RandomVncChallenge();

VncChallenge VncResponse(const VncChallenge& challenge, std::string_view password);
// Takes the same time wherever the response is wrong.
bool IsVncResponse(const VncChallenge& response, const VncChallenge& challenge, std::string_view password);

}  // namespace win16

#endif  // QUORIX_PLATFORM_MONITOR_VNC_AUTHENTICATION_H
