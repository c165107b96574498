// What the server says of itself, in the log and to its clients.

#ifndef QUORIX_SERVER_OS_VERSION_H
#define QUORIX_SERVER_OS_VERSION_H

#include <string_view>

namespace quorix {

inline constexpr const char* kProductName = "Quorix";
inline constexpr const char* kVersionProfile = "05.06.00.r1.05";
inline constexpr std::string_view kVendor = "Orrindale ver. 5.6";
inline constexpr int kReleaseNumber = 506;
inline constexpr int kBuildNumber = 5;

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_VERSION_H
