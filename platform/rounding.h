// Integer division that rounds in a chosen direction.

#ifndef QUORIX_PLATFORM_ROUNDING_H
#define QUORIX_PLATFORM_ROUNDING_H

#include <cstdint>

namespace win16 {

// Both are for a positive divisor.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0); }
constexpr int64_t CeilDiv(int64_t a, int64_t b) { return a / b + (a % b > 0); }

// To a multiple of the unit. A unit of 0 means no rounding.
constexpr uint64_t RoundUp(uint64_t value, uint64_t unit) { return unit ? (value + unit - 1) / unit * unit : value; }

}  // namespace win16

#endif  // QUORIX_PLATFORM_ROUNDING_H
