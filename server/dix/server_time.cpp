#include "server/dix/server_time.h"

#include "include/wire/constants.h"
#include "platform/kernel/clock.h"
#include "server/os/display_hooks.h"

namespace quorix {

TimeStamp currentTime;

void UpdateCurrentTime() {
  TimeStamp now{currentTime.months, win16::GetTickCount()};
  if (now.milliseconds < currentTime.milliseconds) ++now.months;
  // Input that came earlier must not be stamped later, and may itself move the time on.
  PumpMessages();
  currentTime = std::max(currentTime, now);
}

TimeStamp ClientTimeToServerTime(uint32_t milliseconds) {
  if (milliseconds == CurrentTime) return currentTime;
  constexpr int64_t kHalfMonth = int64_t{1} << 31;
  const int64_t ahead = int64_t{milliseconds} - currentTime.milliseconds;
  TimeStamp time{currentTime.months, milliseconds};
  if (ahead > kHalfMonth) --time.months;
  if (ahead < -kHalfMonth) ++time.months;
  return time;
}

}  // namespace quorix
