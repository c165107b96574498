// Stands in for vuradud.dll. Its window reports a login without a result the first time the line is reset, and a
// successful one after that.

#include <cstdio>

#include "frontend/control/control_window.h"
#include "frontend/serial_login.h"
#include "platform/byte_reader.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/windows.h"

namespace {

using namespace win16;

quorix::SerialLoginProc* report = nullptr;
int resets = 0;

LRESULT TerminalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) std::fputs("terminal: destroyed\n", stderr);
  if (message == quorix::UM_SERIAL_LOGIN) report(resets++ == 0 ? -1 : 2, GlobalCopy(BytesOf("COM2")).value);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

extern "C" void StartTerminal(uint16_t, int logFile, quorix::SerialLoginProc* callback) {
  report = callback;
  if (RegisterClass({.lpfnWndProc = TerminalProc, .lpszClassName = "SerialXWClass"})) {
    CreateWindow({.className = "SerialXWClass", .title = "Serial Skywire Login"});
  }
  dprintf(logFile, "A line from the terminal\n");
  std::fputs("terminal: started\n", stderr);
}
