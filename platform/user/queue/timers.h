// Timers as the queue sees them. A timer has no message waiting anywhere: it is merely due, so missed ticks coalesce.

#ifndef QUORIX_PLATFORM_USER_QUEUE_TIMERS_H
#define QUORIX_PLATFORM_USER_QUEUE_TIMERS_H

#include <optional>

#include "platform/user/messages.h"

namespace win16 {

struct TimerName {
  HWND window;
  UINT id = 0;
  friend bool operator==(TimerName, TimerName) = default;
};

void ResetTimers();
void KillTimersOf(HWND window);

// The timer that has been due longest. PM_REMOVE starts its next period.
std::optional<TimerName> DueTimer(PeekMode mode);
std::optional<int> MillisecondsToNextTimer();
TIMERPROC TimerProcedure(TimerName name);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_QUEUE_TIMERS_H
