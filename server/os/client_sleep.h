// Suspending a client's requests while something else finishes its work for it.

#ifndef QUORIX_SERVER_OS_CLIENT_SLEEP_H
#define QUORIX_SERVER_OS_CLIENT_SLEEP_H

#include <functional>

#include "include/client.h"

namespace quorix {

// True when it has done what it can for now; false runs it again on the next pass.
using WorkProc = std::function<bool(ClientRec&)>;

// Stops the client's requests until ClientWakeup. A client that is asleep already keeps its first `onSignal`.
void ClientSleep(ClientRec& client, WorkProc onSignal);
// Queues the sleeper's procedure for the wait loop, once however often it is signalled. A client that is closed in its
// sleep is signalled too, with clientGone set, and its record lasts until the procedure has run.
bool ClientSignal(ClientRec& client);
// Safe inside the sleeper's own procedure.
void ClientWakeup(ClientRec& client);
bool ClientIsAsleep(const ClientRec& client);

bool WorkIsQueued();
void ProcessWorkQueue();

// Stopping and resuming a client's requests without any work. The first also ends its turn.
void IgnoreClient(ClientRec& client);
void AttendClient(ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_CLIENT_SLEEP_H
