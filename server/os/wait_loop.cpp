#include "server/os/wait_loop.h"

#include <algorithm>

#include "platform/user/messages.h"
#include "server/os/client_output.h"
#include "server/os/client_sleep.h"
#include "server/os/connections.h"
#include "server/os/dispatch_state.h"
#include "server/os/display_hooks.h"
#include "server/os/log.h"
#include "server/os/network/event_ring.h"
#include "server/os/network/socket_slots.h"

namespace quorix {
namespace {

// Callers of WaitForNetwork keep time-outs of their own, and check them this often.
constexpr int kNestedWaitMs = 100;
constexpr unsigned kPassesBetweenMessages = 3;

struct BlockHandlerRec {
  BlockProc block = nullptr;
  WakeupProc wakeup = nullptr;
  friend bool operator==(BlockHandlerRec, BlockHandlerRec) = default;
};

// A removed one stays as an empty entry until no handler is running.
std::vector<BlockHandlerRec> handlers;

void WakeupHandler() {
  fsPassPending = false;
  for (size_t i = handlers.size(); i-- > 0;) {
    if (handlers[i].wakeup) handlers[i].wakeup();
  }
}

std::optional<int> BlockHandler() {
  std::optional<int> timeout;
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i].block) timeout = Sooner(timeout, handlers[i].block());
  }
  std::erase(handlers, BlockHandlerRec{});
  return timeout;
}

// The driver's messages end the sleep, and a timer's does when there is a limit.
void Sleep(std::optional<int> timeoutMs) {
  if (!timeoutMs) return WaitAndPumpMessages();
  const auto timer = win16::SetTimer({}, 0, static_cast<unsigned>(*timeoutMs));
  WaitAndPumpMessages();
  win16::KillTimer({}, timer);
}

void ServeNetwork(std::optional<int> timeoutMs) {
  timeoutMs = Sooner(timeoutMs, CallbackSocketsTimeout());
  // Without an answer the loop does not sleep, and asks again at once.
  bool events = true;
  RunStep("asking the driver for events", [&] { events = NetDrvEvents(); });
  if (!events && timeoutMs.value_or(1) > 0 && NetDriverInfo().idleHook) {
    RunStep("running window procedures while idle", [&] { Sleep(timeoutMs); });
    // Window procedures have run, and may have sent events.
    FlushAllOutput();
  }
  RunStep("handling the network's events", DrainEventRing);
  RunStep("serving the server's own sockets", ServeCallbackSockets);

  static unsigned passes = 0;
  if (++passes % kPassesBetweenMessages == 0) LogDriverMessages("message");
}

}  // namespace

// Memory running out in one step leaves the others to run: the network is served even while sleeping work cannot be.
void WaitForSomething(std::vector<int>& ready) {
  ready.clear();
  RunStep("running the work of sleeping clients", ProcessWorkQueue);
  // The wakeup handlers see what the last pass and any nested waits have received, before this pass can sleep.
  RunStep("running the wakeup handlers", WakeupHandler);
  std::optional<int> handlersTimeout;
  // One that ran out of memory is asked again at once.
  if (!RunStep("running the block handlers", [&] { handlersTimeout = BlockHandler(); })) handlersTimeout = 0;
  if (dispatchException) return;

  RunStep("sending blocked output", FlushBlockedOutput);
  const std::optional<int> timeout =
      WorkIsQueued() || fsPassPending ? 0 : Sooner(handlersTimeout, ConnectionsTimeout());
  RunStep("waiting for the network", [&] { ServeNetwork(timeout); });
  RunStep("listing the clients to serve", [&] { ServeConnections(ready); });
}

void WaitForNetwork() {
  FlushBlockedOutput();
  ServeNetwork(kNestedWaitMs);
  // What came in may be for a wakeup handler that has already had its turn.
  fsPassPending = true;
}

void RegisterBlockAndWakeupHandlers(BlockProc block, WakeupProc wakeup) { handlers.push_back({block, wakeup}); }

void RemoveBlockAndWakeupHandlers(BlockProc block, WakeupProc wakeup) {
  const auto entry = std::ranges::find(handlers, BlockHandlerRec{block, wakeup});
  if (entry != handlers.end()) *entry = {};
}

void InitBlockAndWakeupHandlers() { handlers.clear(); }

}  // namespace quorix
