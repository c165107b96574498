#include "server/dix/dispatch.h"

#include <new>

#include "platform/kernel/clock.h"
#include "server/dix/client_lifecycle.h"
#include "server/dix/clients.h"
#include "server/dix/connection_setup.h"
#include "server/dix/extensions.h"
#include "server/dix/frontend_hooks.h"
#include "server/dix/request_handlers.h"
#include "server/dix/windows/selections.h"
#include "server/os/client_output.h"
#include "server/os/connections.h"
#include "server/os/dispatch_state.h"
#include "server/os/display_hooks.h"
#include "server/os/log.h"
#include "server/os/trace.h"
#include "server/os/wait_loop.h"

namespace quorix {
namespace {

constexpr int kMostRequestsInATurn = 256;

// The changes of the tick count that one client's turn may see: three when it is the only one ready, else one. Each
// turn has a budget of its own, so that no client runs unchecked after another has been cut short in the same pass. A
// connection that comes meanwhile counts as another ready client, so that a newcomer is not kept waiting behind a
// busy client any longer than a client already connected.
class TickBudget {
 public:
  explicit TickBudget(size_t readyClients) : left_(readyClients == 1 ? 3 : 1) {}

  // Between two requests. Pumps when the tick has changed, and is false when the turn is over.
  bool allowsMore() {
    const uint32_t now = win16::GetTickCount();
    if (now == tick_) return true;
    if (--left_ == 0) return false;
    PumpMessages();
    if (NewcomerWaiting()) return false;
    FlushIfCriticalOutputPending();
    tick_ = now;
    return true;
  }

 private:
  int left_;
  uint32_t tick_ = win16::GetTickCount();
};

int RunRequest(ClientRec& client, const wire::RequestHeader& header) {
  if (header.length * size_t{4} > kLargestRequest) return BadLength;
  if (CaptureEnabled) CaptureRequest(client);
  const RequestProc handler = client.setupDone ? ProcVector[header.opcode] : ProcConnectionSetup;
  // It was read as four bytes, but no request has that length field. A swapped client's NoOperation is answered
  // before its length is looked at.
  const bool unchecked = handler == ProcBadRequest || (handler == ProcNoOperation && client.swapped);
  if (header.length == 0 && !unchecked) return BadLength;
  try {
    return handler(client);
  } catch (const std::bad_alloc&) {
    return BadAlloc;
  }
}

// False after an error, which ends the turn.
bool ServeRequest(ClientRec& client) {
  ++client.sequence;
  client.requestBuffer = client.osPrivate->input.take(client.byteOrder());
  const auto header = *client.requestReader().read<wire::RequestHeader>();
  const int result = RunRequest(client, header);
  if (result == Success) return true;
  if (client.clientGone) return false;
  // An error never follows a part of a reply.
  AbandonReply(client);
  if (client.noClientException != Success || !client.setupDone) {
    CloseDownClient(client);
  } else {
    SendErrorToClient(client, header.opcode, MinorOpcodeOfRequest(client), client.errorValue, result);
  }
  return false;
}

void ServeClient(ClientRec& client, size_t readyClients) {
  ReadRequestFromClient(client);
  isItTimeToYield = false;
  TickBudget budget(readyClients);
  for (int served = 0; served < kMostRequestsInATurn && !isItTimeToYield && HasRequest(client); ++served) {
    if (!ServeRequest(client) || !budget.allowsMore()) break;
  }
  client.requestBuffer = {};
  RunStep("running window procedures after a client's turn", PumpMessages);
  FlushAllOutput();
}

void ServeReadyClients(const std::vector<int>& ready) {
  for (auto index = ready.rbegin(); index != ready.rend() && !dispatchException; ++index) {
    ClientRec* client = clients[*index];
    if (client) RunStep("between a client's requests", [&] { ServeClient(*client, ready.size()); });
  }
}

}  // namespace

void Dispatch() {
  InitSelections();
  RunStartupAction();
  std::vector<int> ready;
  while (!dispatchException) {
    // Work between requests has no request to fail. Memory running out there ends that step alone, so that clients
    // are still served, and the next pass goes on from where it stopped.
    RunStep("finishing the close of a client", FreeDepartedClients);
    RunStep("running window procedures", PumpMessages);
    RunStep("sending urgent output", FlushIfCriticalOutputPending);
    ready.clear();
    WaitForSomething(ready);
    ServeReadyClients(ready);
  }
  screenClosing = true;
  // Each close that ran out of memory half way is taken up again where it stopped.
  RetryUntilDone("closing every client", KillAllClients);
  dispatchException &= ~DE_RESET;
}

}  // namespace quorix
