#include "frontend/starter/starter_dialog.h"

#include "platform/user/dialogs/dialogs.h"
#include "server/ddx/win/frontend_hooks.h"

namespace quorix {

using namespace win16;

namespace {

HWND StarterDialogHwnd;

}  // namespace

bool IsStarterDialogMessage(const MSG& message) {
  return StarterDialogHwnd && IsDialogMessage(StarterDialogHwnd, message);
}

}  // namespace quorix
