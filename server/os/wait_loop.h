// Where the server waits: it flushes output, sleeps when there is nothing to do, serves the driver's events and finds
// the clients that have requests.

#ifndef QUORIX_SERVER_OS_WAIT_LOOP_H
#define QUORIX_SERVER_OS_WAIT_LOOP_H

#include <optional>
#include <vector>

#include "include/client.h"

namespace quorix {

// One pass for the dispatcher. Fills `ready` with the indexes of the clients to serve.
void WaitForSomething(std::vector<int>& ready);

// One pass for code that awaits a socket of its own inside a request or a handler. It sleeps for a moment at most, runs
// socket callbacks and window procedures, and leaves clients, handlers and the work queue alone.
void WaitForNetwork();

// Answers in how many milliseconds the loop must pass again at the latest.
using BlockProc = std::optional<int> (*)();
using WakeupProc = void (*)();

// Both run on every pass of WaitForSomething until the generation ends; either may be null.
void RegisterBlockAndWakeupHandlers(BlockProc block, WakeupProc wakeup);
// Removes one registration. Safe inside a handler.
void RemoveBlockAndWakeupHandlers(BlockProc block, WakeupProc wakeup);
void InitBlockAndWakeupHandlers();

// Set by a wakeup handler that wants another pass without sleep.
inline bool fsPassPending = false;

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_WAIT_LOOP_H
