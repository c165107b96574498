// The one conversion to a narrower number: truncate toward zero, saturate at the ends, and NaN gives 0.

#ifndef QUORIX_PLATFORM_SATURATE_H
#define QUORIX_PLATFORM_SATURATE_H

#include <concepts>
#include <limits>
#include <utility>

namespace win16 {

template <std::integral To, std::floating_point From>
constexpr To Saturate(From value) {
  using Limits = std::numeric_limits<To>;
  if (value != value) return 0;
  if (value <= static_cast<From>(Limits::min())) return Limits::min();
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To Saturate(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

}  // namespace win16

#endif  // QUORIX_PLATFORM_SATURATE_H
