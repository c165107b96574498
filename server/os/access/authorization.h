// The cookies that let a client in from any host. They come only from a display manager, and last for the generation.

#ifndef QUORIX_SERVER_OS_ACCESS_AUTHORIZATION_H
#define QUORIX_SERVER_OS_ACCESS_AUTHORIZATION_H

#include <optional>
#include <string_view>

#include "include/basics.h"

namespace quorix {

// The one protocol that the server knows.
inline constexpr std::string_view kCookieProtocol = "MIT-MAGIC-COOKIE-1";

// Both give the cookie's id; of equal cookies, the newest's.
std::optional<int> AddAuthorization(std::string_view protocol, Bytes data);
std::optional<int> CheckAuthorization(std::string_view protocol, Bytes data);

void ResetAuthorization();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_ACCESS_AUTHORIZATION_H
