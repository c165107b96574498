#include "frontend/serial_login.h"

#include <utility>

#include "frontend/command_line.h"
#include "frontend/control/control_window.h"
#include "frontend/program.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/modules.h"
#include "platform/user/windows.h"
#include "server/os/frontend_hooks.h"
#include "server/os/log.h"
#include "server/os/network/driver.h"

namespace quorix {

using namespace win16;

namespace {

// Stands in the window's place to tell the transport that the message is a login's result.
constexpr uint16_t kLoginResultTag = 127;

HINSTANCE loginLibrary;

HWND FindLoginWindow() { return FindWindow("SerialXWClass", "Serial Skywire Login"); }

void SerialLoginCallback(int16_t value, uint16_t block) {
  commandLine.serialLoginValue = value;
  commandLine.serialLoginBlock = {block};
  StartSerialLogin();
}

// The transport keeps the address, so the block stays locked.
void HandResultToTransport() {
  const auto block = GlobalLock(commandLine.serialLoginBlock);
  if (block.empty()) return;
  NetDrvMessageProc(kLoginResultTag, 0, static_cast<WPARAM>(commandLine.serialLoginValue), ToLParam(block.front()));
}

}  // namespace

bool SerialLoginChosen() { return commandLine.startupAction == StartupAction::SerialLogin; }

void StartSerialLogin() {
  if (commandLine.serialLoginBlock && commandLine.serialLoginValue >= 0) return HandResultToTransport();

  if (!loginLibrary) loginLibrary = LoadLibrary("vuradud.dll");
  if (!IsModule(loginLibrary)) FatalError("Cannot load VURADUD.DLL.  Error code %d.", loginLibrary.value);
  if (auto* const startTerminal = GetProcAddress<StartTerminalProc>(loginLibrary, "StartTerminal")) {
    startTerminal(ProgramInstance.value, LogFileHandle(), SerialLoginCallback);
  }
}

void SerialLoginMessage() {
  NetDrvReset();
  if (const HWND window = FindLoginWindow()) PostMessage(window, UM_SERIAL_LOGIN);
}

void EndSerialLogin() {
  if (const HWND window = FindLoginWindow()) DestroyWindow(window);
  if (loginLibrary) FreeLibrary(std::exchange(loginLibrary, {}));
}

}  // namespace quorix
