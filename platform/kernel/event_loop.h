// The one place where the process sleeps. The network driver, the monitor and the control socket register their
// descriptors here, and the message queue polls them all at once.

#ifndef QUORIX_PLATFORM_KERNEL_EVENT_LOOP_H
#define QUORIX_PLATFORM_KERNEL_EVENT_LOOP_H

#include <cstdint>
#include <functional>
#include <optional>

namespace win16 {

// Calls `onReady` from PollDescriptors while the descriptor is readable (or, when asked, writable, closed or in
// error). A callback may create and destroy watches, its own included. The watch does not own the descriptor.
class DescriptorWatch {
 public:
  DescriptorWatch(int descriptor, std::function<void()> onReady);
  ~DescriptorWatch();
  DescriptorWatch(const DescriptorWatch&) = delete;
  DescriptorWatch& operator=(const DescriptorWatch&) = delete;

  // With `failures`, a hang-up or an error is told of even while neither reading nor writing is wanted.
  void want(bool reading, bool writing, bool failures = false);

  // What the poll found, for use inside the callback. A stream is also readable at its end. A failed descriptor is
  // all three.
  struct Readiness {
    bool readable = false, writable = false, ended = false, failed = false;
  };
  Readiness readiness() const;

 private:
  int id_;
};

// Runs before every poll, and answers in how many milliseconds it needs to run again (none: only on activity).
class PollHook {
 public:
  explicit PollHook(std::function<std::optional<int>()> beforePoll);
  ~PollHook();
  PollHook(const PollHook&) = delete;
  PollHook& operator=(const PollHook&) = delete;

 private:
  int id_;
};

// One poll over every watch, for at most `timeoutMs` (none: until something happens, a signal included).
void PollDescriptors(std::optional<int> timeoutMs);

// A poll that does not wait, left out when there has been one in this millisecond. Busy loops may call it freely.
void PollDescriptorsIfDue();

// Grows whenever something has happened outside the program.
uint64_t PollsThatFoundSomething();

// True once SIGINT or SIGTERM has arrived. The message queue turns it into WM_QUIT.
bool TerminationRequested();
// Ends a wait as well. Safe in a signal handler once PrepareForTermination has run.
void RequestTermination();
void PrepareForTermination();

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_EVENT_LOOP_H
