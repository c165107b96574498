// The server's time: the protocol's 32-bit milliseconds, and a count of how often they have wrapped.

#ifndef QUORIX_INCLUDE_TIME_STAMP_H
#define QUORIX_INCLUDE_TIME_STAMP_H

#include <compare>
#include <cstdint>

namespace quorix {

struct TimeStamp {
  uint32_t months = 0;
  uint32_t milliseconds = 0;

  friend constexpr auto operator<=>(TimeStamp, TimeStamp) = default;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_TIME_STAMP_H
