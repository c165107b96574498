#include "platform/monitor/update_pacer.h"

#include <gtest/gtest.h>

namespace win16 {
namespace {

using namespace std::chrono_literals;

TEST(UpdatePacer, dear_updates_come_seldom_unless_the_user_waits_for_one) {
  const struct {
    std::chrono::milliseconds cost, inputAfterStart, period;
  } cases[] = {
      {1ms, -1s, 17ms},   {1ms, 5ms, 17ms},  {8ms, -1s, 80ms},   {8ms, 5ms, 20ms},
      {8ms, -30ms, 20ms}, {40ms, 5ms, 80ms}, {90ms, -1s, 250ms},
  };
  for (const auto& test : cases) {
    const UpdatePacer::Clock::time_point start(1h);
    UpdatePacer pacer;
    pacer.startUpdate(start);
    pacer.charge(test.cost);
    pacer.userActed(start + test.inputAfterStart);
    EXPECT_EQ(pacer.nextUpdate() - start, test.period) << test.cost.count() << " " << test.inputAfterStart.count();
  }
}

}  // namespace
}  // namespace win16
