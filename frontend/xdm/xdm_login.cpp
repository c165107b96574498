#include "frontend/xdm/xdm_login.h"

#include "platform/user/dialogs/dialogs.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/os/frontend_hooks.h"

namespace quorix {

using namespace win16;

namespace {

HWND xdmBox;

}  // namespace

bool IsXdmDialogMessage(const MSG& message) { return xdmBox && IsDialogMessage(xdmBox, message); }

}  // namespace quorix
