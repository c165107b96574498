// Work for sleeping clients survives memory running out in one piece of it.

#include <gmock/gmock.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <new>

#include "platform/kernel/event_loop.h"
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

// Nobody signals a client that has gone, so the work that frees its record must come back by itself, yet not before
// something has happened, or a server short of memory would spin on it.
TEST(ClientSleep, work_for_a_client_that_has_gone_runs_again_once_something_has_happened) {
  ClientRec gone{.clientGone = true};
  int runs = 0;
  ClientSleep(gone, [&](ClientRec& client) {
    if (++runs == 1) throw std::bad_alloc();
    ClientWakeup(client);
    return true;
  });
  EXPECT_THROW(ProcessWorkQueue(), std::bad_alloc);
  EXPECT_FALSE(WorkIsQueued());
  ProcessWorkQueue();
  EXPECT_EQ(runs, 1);

  const int event = eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
  {
    const win16::DescriptorWatch watch(event, [event] {
      eventfd_t count = 0;
      eventfd_read(event, &count);
    });
    win16::PollDescriptors(0);
  }
  close(event);
  ProcessWorkQueue();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(ClientIsAsleep(gone));
}

}  // namespace
}  // namespace quorix
