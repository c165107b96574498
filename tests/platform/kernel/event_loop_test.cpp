/*
 * Tests the waiting loop with event descriptors that are readable from the start and are not read,
 * so they stay ready. The cases are destruction during a callback, a limited sleep and an early
 * signal.
 */
#include "platform/kernel/event_loop.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>

#include <csignal>

#include "platform/kernel/descriptor.h"
#include "platform/kernel/process.h"

namespace win16 {
namespace {

TEST(EventLoop, a_callback_may_destroy_any_watch) {
  const Descriptor ready(eventfd(1, 0));
  std::optional<DescriptorWatch> first, second;
  int calls = 0;
  const auto destroyBoth = [&] {
    first.reset();
    second.reset();
    // Runs after the callback's own watch is gone. The other watch is ready too but must not be
    // called any more.
    ++calls;
  };
  first.emplace(ready.get(), destroyBoth);
  second.emplace(ready.get(), destroyBoth);
  PollDescriptors(std::nullopt);
  EXPECT_EQ(calls, 1);
}

TEST(EventLoop, a_hook_limits_the_sleep_and_an_unwanted_descriptor_is_silent) {
  const Descriptor ready(eventfd(1, 0));
  DescriptorWatch watch(ready.get(), [] { ADD_FAILURE(); });
  watch.want(false, false);
  const PollHook hook([] { return 1; });
  // Sets no limit itself, so only the hook's 1 ends the wait.
  PollDescriptors(std::nullopt);
}

TEST(EventLoop, a_signal_that_comes_before_the_sleep_still_ends_it) {
  const auto run = [] {
    InstallSignalHandlers();
    // The handler has run before raise returns, so the loop must remember the signal or sleep on.
    std::raise(SIGTERM);
    PollDescriptors(std::nullopt);
    ExitProcess(TerminationRequested() ? 7 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace win16
