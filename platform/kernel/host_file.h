// IPv4 addresses and the hosts-file format, which the network driver and the server both read.

#ifndef QUORIX_PLATFORM_KERNEL_HOST_FILE_H
#define QUORIX_PLATFORM_KERNEL_HOST_FILE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

// Most significant byte first.
using IpAddress = std::array<uint8_t, 4>;

std::string DottedAddress(IpAddress address);

struct NamedHost {
  IpAddress address{};  // All zero when the line has only a name.
  std::string name;
  friend bool operator==(const NamedHost&, const NamedHost&) = default;
};

// Each line has an optional dotted address and a name; '#' starts a comment. Only the first 128 characters of a line
// count, and lines without a name are left out.
std::vector<NamedHost> ParseHostFile(std::string_view text);

// That of the first host of this very name that has one.
std::optional<IpAddress> AddressIn(const std::vector<NamedHost>& table, std::string_view name);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_HOST_FILE_H
