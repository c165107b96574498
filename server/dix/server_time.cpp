#include "server/dix/server_time.h"

#include "include/wire/constants.h"
#include "platform/kernel/clock.h"
#include "server/os/display_hooks.h"

namespace quorix {

TimeStamp currentTime;

namespace {

TimeStamp Now() {
  TimeStamp now{currentTime.months, win16::GetTickCount()};
  if (now.milliseconds < currentTime.milliseconds) ++now.months;
  return now;
}

}  // namespace

void UpdateCurrentTime() {
  const TimeStamp now = Now();
  // Input that came earlier must not be stamped later, and may itself move the time on.
  PumpMessages();
  currentTime = std::max(currentTime, now);
}

void RefreshCurrentTime() { currentTime = std::max(currentTime, Now()); }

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
