#include "server/os/client_sleep.h"

#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "platform/kernel/event_loop.h"
#include "server/os/client_output.h"
#include "server/os/connections.h"
#include "server/os/dispatch_state.h"

namespace quorix {
namespace {

struct Sleeper {
  ClientRec& client;
  WorkProc onSignal;
  bool queued = false;
  // When its work last ran out of memory, the count of polls that had found something. It runs again once a poll has
  // found more, for nobody may signal it again: the work for a client that has gone is what lets its record go.
  std::optional<uint64_t> failedAt;
};

std::map<const ClientRec*, std::shared_ptr<Sleeper>> sleepers;
// Work lapses when its client is woken first.
std::deque<std::weak_ptr<Sleeper>> workQueue;

// Marked only once it is in the queue, or memory running out would leave it marked and never run.
void Queue(const std::shared_ptr<Sleeper>& sleeper) {
  if (sleeper->queued) return;
  workQueue.push_back(sleeper);
  sleeper->queued = true;
}

void Run(const std::shared_ptr<Sleeper>& sleeper) {
  ClientRec& client = sleeper->client;
  const bool wasGone = client.clientGone;
  sleeper->queued = false;
  sleeper->failedAt.reset();
  bool done = false;
  try {
    done = sleeper->onSignal(client);
  } catch (const std::bad_alloc&) {
    sleeper->failedAt = win16::PollsThatFoundSomething();
    if (!client.clientGone) AbandonReply(client);
    throw;
  }
  if (wasGone) {
    sleepers.erase(&client);
  } else if (!done) {
    Queue(sleeper);
  }
}

}  // namespace

void ClientSleep(ClientRec& client, WorkProc onSignal) {
  if (ClientIsAsleep(client)) return;
  sleepers[&client] = std::make_shared<Sleeper>(Sleeper{client, std::move(onSignal)});
  IgnoreClient(client);
  // It was closed under the request that now puts it to sleep, and has missed its last signal.
  if (client.clientGone) ClientSignal(client);
}

bool ClientSignal(ClientRec& client) {
  if (!ClientIsAsleep(client)) return false;
  Queue(sleepers.at(&client));
  return true;
}

void ClientWakeup(ClientRec& client) {
  if (sleepers.erase(&client) > 0) AttendClient(client);
}

bool ClientIsAsleep(const ClientRec& client) { return sleepers.contains(&client); }

bool WorkIsQueued() { return !workQueue.empty(); }

// Only the work queued before this runs: what queues itself again waits for the next time. What one piece of work
// throws leaves the later ones queued.
void ProcessWorkQueue() {
  for (const auto& [client, sleeper] : sleepers) {
    if (sleeper->failedAt && sleeper->failedAt != win16::PollsThatFoundSomething()) Queue(sleeper);
  }
  for (size_t due = workQueue.size(); due > 0 && !workQueue.empty(); --due) {
    const std::shared_ptr<Sleeper> sleeper = workQueue.front().lock();
    workQueue.pop_front();
    if (sleeper) Run(sleeper);
  }
}

void IgnoreClient(ClientRec& client) {
  if (client.osPrivate) client.osPrivate->ignored = true;
  isItTimeToYield = true;
}

void AttendClient(ClientRec& client) {
  if (client.osPrivate) client.osPrivate->ignored = false;
}

}  // namespace quorix
