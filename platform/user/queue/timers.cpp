/*
 * Keeps the running timers in one list and works out from their deadlines which is due, how long
 * the queue may sleep and which procedure a dispatched WM_TIMER calls. Nothing counts down:
 * DueTimer and MillisecondsToNextTimer compare the deadlines with the current tick count when
 * asked.
 */
#include "platform/user/queue/timers.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

struct Timer {
  TimerName name;
  UINT period;
  uint32_t deadline;
  TIMERPROC procedure;

  // The difference is taken unsigned and read as signed, so it survives the tick count's wrap: a
  // deadline of 5 seen at 0xFFFFFFFB leaves 10. Zero or less means due.
  int remaining(uint32_t now) const { return static_cast<int32_t>(deadline - now); }
};

std::vector<Timer> timers;

Timer* FindTimer(TimerName name) {
  const auto timer = std::ranges::find(timers, name, &Timer::name);
  return timer == timers.end() ? nullptr : &*timer;
}

// The list must not be empty, as the minimum is dereferenced. Both callers return early when it
// is.
Timer& EarliestTimer(uint32_t now) {
  return *std::ranges::min_element(timers, {}, [now](const Timer& timer) { return timer.remaining(now); });
}

UINT UnusedId() {
  UINT id = 1;
  while (FindTimer({{}, id})) ++id;
  return id;
}

}  // namespace

void ResetTimers() { timers.clear(); }

void KillTimersOf(HWND window) {
  std::erase_if(timers, [window](const Timer& timer) { return timer.name.window == window; });
}

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure) {
  if (window && !IsWindow(window)) return 0;
  // Without a window the caller's id is ignored. With 1 and 3 taken, the new timer gets 2.
  if (!window) id = UnusedId();
  KillTimer(window, id);
  const UINT period = std::max(milliseconds, 1U);
  timers.push_back({{window, id}, period, GetTickCount() + period, procedure});
  return id;
}

bool KillTimer(HWND window, UINT id) {
  return std::erase_if(timers, [&](const Timer& timer) { return timer.name == TimerName{window, id}; }) != 0;
}

std::optional<TimerName> DueTimer(PeekMode mode) {
  if (timers.empty()) return std::nullopt;
  const uint32_t now = GetTickCount();
  Timer& timer = EarliestTimer(now);
  if (timer.remaining(now) > 0) return std::nullopt;
  // Counted from now, not from the old deadline: a 100 ms timer due at 1000 but taken at 1350 is
  // next due at 1450.
  if (mode == PM_REMOVE) timer.deadline = now + timer.period;
  return timer.name;
}

std::optional<int> MillisecondsToNextTimer() {
  if (timers.empty()) return std::nullopt;
  const uint32_t now = GetTickCount();
  return std::max(EarliestTimer(now).remaining(now), 0);
}

TIMERPROC TimerProcedure(TimerName name) {
  const Timer* timer = FindTimer(name);
  return timer ? timer->procedure : nullptr;
}

}  // namespace win16
