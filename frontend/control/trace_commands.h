// The control menu's command that records the protocol traffic in a file of the user's choice.

#ifndef QUORIX_FRONTEND_CONTROL_TRACE_COMMANDS_H
#define QUORIX_FRONTEND_CONTROL_TRACE_COMMANDS_H

namespace quorix {

// Asks for a file and starts a trace, or stops the one that it started.
void ToggleTrace();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_CONTROL_TRACE_COMMANDS_H
