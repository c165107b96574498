// The timer on which the XDMCP client repeats its packets.

#include <utility>

#include "platform/user/messages.h"
#include "server/ddx/win/program_windows.h"
#include "server/os/frontend_hooks.h"

namespace quorix {

using namespace win16;

namespace {

constexpr UINT kTimerId = 1;

void (*tickFunction)() = nullptr;  // Null while there is no timer.

void OnTick(HWND, UINT, UINT, uint32_t) {
  if (tickFunction) tickFunction();
}

}  // namespace

void XdmSetTimer(void (*onTick)(), unsigned milliseconds) {
  if (!tickFunction && SetTimer(winControlHwnd, kTimerId, milliseconds, OnTick) != 0) tickFunction = onTick;
}

void XdmKillTimer() {
  if (std::exchange(tickFunction, nullptr)) KillTimer(winControlHwnd, kTimerId);
}

}  // namespace quorix
