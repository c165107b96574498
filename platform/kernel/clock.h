// Time: the one millisecond clock behind tick counts, message times and timers, and the date as text.

#ifndef QUORIX_PLATFORM_KERNEL_CLOCK_H
#define QUORIX_PLATFORM_KERNEL_CLOCK_H

#include <algorithm>
#include <cstdint>
#include <string>

namespace win16 {

// Milliseconds, wrapping at 32 bits and well above 0 at start. It makes no system call.
uint32_t GetTickCount();

// Whether `deadline` has come at `now`, also across the wrap.
constexpr bool TickReached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// The milliseconds left until `deadline`; 0 once it has come.
inline int TicksUntil(uint32_t deadline) { return std::max(static_cast<int32_t>(deadline - GetTickCount()), 0); }

// Moves the clock ahead, so that tests need not sit out a long time-out.
void AdvanceTickCount(uint32_t milliseconds);

// The local date and time in 24 characters: "Sun Jan  1 09:05:00 1995".
std::string LocalTimeText();

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_CLOCK_H
