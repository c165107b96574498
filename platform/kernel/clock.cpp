/*
 * Derives tick counts from the steady clock, so setting the system's time does not disturb them,
 * and formats the local date separately.
 */
#include "platform/kernel/clock.h"

#include <array>
#include <chrono>
#include <ctime>

namespace win16 {
namespace {

// Time 0 means "now" to X clients and "none" in several records.
uint32_t tickOffset = 1000;

}  // namespace

uint32_t GetTickCount() {
  using Clock = std::chrono::steady_clock;
  // Set by the first call, which therefore returns about 1000 unless the clock was advanced before
  // it.
  static const Clock::time_point start = Clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return tickOffset + static_cast<uint32_t>(elapsed.count());
}

void AdvanceTickCount(uint32_t milliseconds) { tickOffset += milliseconds; }

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  // strftime's count sets the length, leaving out the buffer's unused zeros.
  return {text.data(), std::strftime(text.data(), text.size(), "%a %b %e %H:%M:%S %Y", &local)};
}

}  // namespace win16
