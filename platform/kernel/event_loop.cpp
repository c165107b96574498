/*
 * Multiplexes descriptor callbacks and pre-poll hooks over a single poll call. A poll first runs
 * the hooks, which may shorten its timeout, then gathers the watches that want something, sleeps,
 * and calls back those with findings. Watches and hooks live in one shared Loop under ids from a
 * common counter, and the public objects hold only their id. Callbacks and hooks may change these
 * maps while they run, so the loops look entries up again by id instead of keeping iterators.
 */
#include "platform/kernel/event_loop.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "platform/kernel/clock.h"

namespace win16 {
namespace {

constexpr short kReadEvents = POLLIN | POLLRDHUP;

struct Watch {
  int descriptor;
  short wanted = kReadEvents;
  bool failures = false;  // Polled for those alone while nothing is wanted.
  short found = 0;
  // Shared, so that a callback outlives the watch that it destroys.
  std::shared_ptr<std::function<void()>> onReady;
};

struct Loop {
  std::map<int, Watch> watches;
  std::map<int, std::shared_ptr<std::function<std::optional<int>()>>> hooks;
  int lastId = 0;
  uint32_t lastPollTick = 0;
  uint64_t polls = 0;
  uint64_t findings = 0;  // Polls that found something.
  std::vector<pollfd> descriptors;
  std::vector<int> ids;  // Of the watch behind each of `descriptors`.
};

// Never destroyed, since static objects may hold watches.
Loop& TheLoop() {
  static Loop& loop = *new Loop;
  return loop;
}

std::atomic<bool> terminationRequested;
int terminationEvent = -1;

std::optional<int> RunHooks(Loop& loop, std::optional<int> timeoutMs) {
  for (auto next = loop.hooks.begin(); next != loop.hooks.end();) {
    // The copy keeps a hook alive even if it removes itself while running.
    const auto [id, hook] = *next;
    // The earliest need wins: a timeout of 100 with hooks asking for 40 and 250 becomes 40.
    if (const auto due = (*hook)()) timeoutMs = std::min(*due, timeoutMs.value_or(*due));
    next = loop.hooks.upper_bound(id);
  }
  return timeoutMs;
}

void CollectDescriptors(Loop& loop) {
  loop.descriptors.clear();
  loop.ids.clear();
  for (const auto& [id, watch] : loop.watches) {
    // poll reports errors and hang-ups even when no events are asked for, so an idle watch must be
    // left out or a closed peer would wake every poll.
    if (watch.wanted == 0 && !watch.failures) continue;
    loop.descriptors.push_back({watch.descriptor, watch.wanted, 0});
    loop.ids.push_back(id);
  }
}

void RunCallbacks(Loop& loop) {
  // A callback that polls makes the remaining findings stale, and has served them.
  const uint64_t thisPoll = loop.polls;
  for (size_t i = 0; i < loop.ids.size() && loop.polls == thisPoll; ++i) {
    if (loop.descriptors[i].revents == 0) continue;
    const auto entry = loop.watches.find(loop.ids[i]);
    // An earlier callback in this round may have destroyed this watch or withdrawn its wishes.
    if (entry == loop.watches.end() || (entry->second.wanted == 0 && !entry->second.failures)) continue;
    entry->second.found = loop.descriptors[i].revents;
    const auto onReady = entry->second.onReady;
    (*onReady)();
  }
}

}  // namespace

DescriptorWatch::DescriptorWatch(int descriptor, std::function<void()> onReady) : id_(++TheLoop().lastId) {
  TheLoop().watches[id_] = {.descriptor = descriptor,
                            .onReady = std::make_shared<std::function<void()>>(std::move(onReady))};
}

DescriptorWatch::~DescriptorWatch() { TheLoop().watches.erase(id_); }

void DescriptorWatch::want(bool reading, bool writing, bool failures) {
  Watch& watch = TheLoop().watches.at(id_);
  watch.wanted = static_cast<short>((reading ? kReadEvents : 0) | (writing ? POLLOUT : 0));
  watch.failures = failures;
}

DescriptorWatch::Readiness DescriptorWatch::readiness() const {
  const short found = TheLoop().watches.at(id_).found;
  const bool broken = found & (POLLERR | POLLHUP | POLLNVAL);
  return {.readable = broken || (found & kReadEvents),
          .writable = broken || (found & POLLOUT),
          .ended = broken || (found & POLLRDHUP),
          .failed = broken};
}

PollHook::PollHook(std::function<std::optional<int>()> beforePoll) : id_(++TheLoop().lastId) {
  TheLoop().hooks[id_] = std::make_shared<std::function<std::optional<int>()>>(std::move(beforePoll));
}

PollHook::~PollHook() { TheLoop().hooks.erase(id_); }

void PollDescriptors(std::optional<int> timeoutMs) {
  Loop& loop = TheLoop();
  // Hooks come before the descriptors are gathered, so that watches they add or change count in
  // this very poll.
  timeoutMs = RunHooks(loop, timeoutMs);
  CollectDescriptors(loop);
  // A negative timeout means no limit to poll, so an overdue hook's negative answer is raised to
  // 0.
  const int ready = poll(loop.descriptors.data(), loop.descriptors.size(), timeoutMs ? std::max(*timeoutMs, 0) : -1);
  ++loop.polls;
  loop.lastPollTick = GetTickCount();
  // Neither a timeout nor a wait cut short by a signal has findings to hand out.
  if (ready <= 0) return;
  ++loop.findings;
  RunCallbacks(loop);
}

void PollDescriptorsIfDue() {
  if (GetTickCount() != TheLoop().lastPollTick) PollDescriptors(0);
}

uint64_t PollsThatFoundSomething() { return TheLoop().findings; }

bool TerminationRequested() { return terminationRequested; }

void RequestTermination() {
  // Set before the event is written, so that the loop it wakes finds the flag up.
  terminationRequested = true;
  // A signal that comes just before the poll would otherwise go unnoticed.
  if (terminationEvent >= 0) eventfd_write(terminationEvent, 1);
}

void PrepareForTermination() {
  if (terminationEvent >= 0) return;
  terminationEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Reading resets the event's count; otherwise it would stay readable and no later poll would
  // sleep.
  static const DescriptorWatch watch(terminationEvent, [] {
    eventfd_t count = 0;
    eventfd_read(terminationEvent, &count);
  });
}

}  // namespace win16
