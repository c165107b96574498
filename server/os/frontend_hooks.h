// What the network binding and the XDMCP client ask of the front end. frontend/ defines these.

#ifndef QUORIX_SERVER_OS_FRONTEND_HOOKS_H
#define QUORIX_SERVER_OS_FRONTEND_HOOKS_H

#include <string_view>

#include "platform/handles.h"
#include "platform/kernel/host_file.h"

namespace quorix {

// The root's Windows window, to which the network driver posts its messages.
win16::HWND NetworkNotifyWindow();
// Whether the start-up action is the serial-line login, which has a driver of its own.
bool SerialLoginChosen();

void XdmStatusHook(std::string_view text, bool fatal);
void CloseXdmStatusDialog();
// May start a direct query to the host.
void AddWillingHost(std::string_view name, std::string_view status, win16::IpAddress address);
// Does nothing when the timer already runs.
void XdmSetTimer(void (*onTick)(), unsigned milliseconds);
void XdmKillTimer();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_FRONTEND_HOOKS_H
