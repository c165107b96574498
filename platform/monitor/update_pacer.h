// Says when the next screen update may be made: at most 60 a second, taking about a tenth of the thread's time.
// A user who has just pressed a key or moved the mouse is waiting to see the result, and then comes before drawing.

#ifndef QUORIX_PLATFORM_MONITOR_UPDATE_PACER_H
#define QUORIX_PLATFORM_MONITOR_UPDATE_PACER_H

#include <algorithm>
#include <chrono>

namespace win16 {

class UpdatePacer {
 public:
  using Clock = std::chrono::steady_clock;

  Clock::time_point nextUpdate() const {
    const auto patience = lastStart_ > lastInput_ + kTimeForAnswer ? kLongestPeriod : kPeriodForUser;
    // However dear an update is, the clients keep half of the time.
    const auto longest = std::max<Clock::duration>(patience, cost_ * 2);
    return lastStart_ + std::clamp<Clock::duration>(cost_ * kPeriodPerCost, kShortestPeriod, longest);
  }

  void startUpdate(Clock::time_point now) {
    lastStart_ = now;
    cost_ = {};
  }

  // Processor time spent on encoding or sending the latest update.
  void charge(Clock::duration cost) { cost_ += cost; }
  void userActed(Clock::time_point now) { lastInput_ = now; }

 private:
  static constexpr int kPeriodPerCost = 10;
  static constexpr std::chrono::milliseconds kShortestPeriod{17}, kPeriodForUser{20}, kTimeForAnswer{80};
  // A viewer's first picture is dear for once only, because its buffer is new memory.
  static constexpr std::chrono::milliseconds kLongestPeriod{250};

  Clock::time_point lastStart_, lastInput_;
  Clock::duration cost_{};
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_MONITOR_UPDATE_PACER_H
