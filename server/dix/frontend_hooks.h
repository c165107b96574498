// What the dispatcher asks of the front end. frontend/ defines these.

#ifndef QUORIX_SERVER_DIX_FRONTEND_HOOKS_H
#define QUORIX_SERVER_DIX_FRONTEND_HOOKS_H

namespace quorix {

// Called once in every generation, when clients can connect.
void RunStartupAction();

// Whether the server ends, instead of resetting, when its last client leaves.
bool AutoExitChosen();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_FRONTEND_HOOKS_H
