// Runs a command on another host through its rsh or rexec daemon. The server goes on serving clients meanwhile.

#ifndef QUORIX_FRONTEND_STARTER_RSH_SESSION_H
#define QUORIX_FRONTEND_STARTER_RSH_SESSION_H

#include "frontend/starter/launch.h"

namespace quorix {

// Failures are reported to the user, now or when they happen.
void StartRshSession(Launch launch);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_RSH_SESSION_H
