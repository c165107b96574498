// What the first bytes of a connection mean, and how it is refused.

#ifndef QUORIX_SERVER_OS_SETUP_PROTOCOL_H
#define QUORIX_SERVER_OS_SETUP_PROTOCOL_H

#include <optional>
#include <string_view>

#include "include/wire/records.h"

namespace quorix {

inline constexpr uint16_t kProtocolMajor = 11, kProtocolMinor = 0;

constexpr std::optional<std::endian> ByteOrderNamed(uint8_t letter) {
  if (letter == 'l') return std::endian::little;
  if (letter == 'B') return std::endian::big;
  return std::nullopt;
}

// The reason follows it, padded.
constexpr wire::SetupPrefix RefusalPrefix(std::string_view reason) {
  return {.reasonLength = static_cast<uint8_t>(reason.size()),
          .majorVersion = kProtocolMajor,
          .minorVersion = kProtocolMinor,
          .length = static_cast<uint16_t>(Padded(reason.size()) / 4)};
}

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_SETUP_PROTOCOL_H
