// Work for sleeping clients survives memory running out in one piece of it.

#include <gmock/gmock.h>

#include <new>

#include "server/os/client_sleep.h"

namespace quorix {
namespace {

TEST(ClientSleep, work_that_throws_leaves_the_later_work_queued_and_a_sleeper_can_be_signalled_again) {
  ClientRec failing, waiting;
  int failingRuns = 0, waitingRuns = 0;
  ClientSleep(failing, [&](ClientRec& client) {
    if (++failingRuns == 1) throw std::bad_alloc();
    ClientWakeup(client);
    return true;
  });
  ClientSleep(waiting, [&](ClientRec& client) {
    ++waitingRuns;
    ClientWakeup(client);
    return true;
  });
  ASSERT_TRUE(ClientSignal(failing));
  ASSERT_TRUE(ClientSignal(waiting));

  EXPECT_THROW(ProcessWorkQueue(), std::bad_alloc);
  EXPECT_TRUE(WorkIsQueued());
  ProcessWorkQueue();
  EXPECT_EQ(waitingRuns, 1);
  EXPECT_TRUE(ClientIsAsleep(failing));

  // The one that threw is not marked as queued any more, so a new signal runs it.
  ASSERT_TRUE(ClientSignal(failing));
  ProcessWorkQueue();
  EXPECT_EQ(failingRuns, 2);
  EXPECT_FALSE(ClientIsAsleep(failing));
  EXPECT_FALSE(WorkIsQueued());
}

}  // namespace
}  // namespace quorix
