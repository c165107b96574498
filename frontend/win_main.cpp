// The program's entry: prepares the desktop side, runs the server, and clears up after it.

#include <cstdlib>

#include "frontend/command_line.h"
#include "frontend/control/control_panel_dde.h"
#include "frontend/control/control_window.h"
#include "frontend/help.h"
#include "frontend/panner/panner.h"
#include "frontend/program.h"
#include "frontend/serial_login.h"
#include "frontend/settings.h"
#include "frontend/snapshot/snapshot.h"
#include "frontend/starter/starter_dialog.h"
#include "frontend/xdm/xdm_login.h"
#include "platform/gdi/contexts.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/window_settings.h"
#include "server/dix/frontend_hooks.h"
#include "server/dix/server_main.h"
#include "server/os/frontend_hooks.h"
#include "server/os/log.h"
#include "server/os/trace.h"
#include "server/os/version.h"

namespace quorix {

using namespace win16;

namespace {

constexpr int kWantedQueueSize = 50;

void WriteVersionStamp() {
  const auto program = GetModuleFileName(ProgramInstance);
  if (program.empty()) return;
  WritePrivateProfileString(kProductName, program.stem().string(), kVersionProfile,
                            (program.parent_path() / "version").string());
}

// Both figures must be 1. A planar 16-colour display also reports one bit per pixel, but with four
// planes, so testing BITSPIXEL alone would refuse it.
bool DisplayIsMonochrome() {
  const HDC screen = GetDC({});
  const bool monochrome = GetDeviceCaps(screen, PLANES) == 1 && GetDeviceCaps(screen, BITSPIXEL) == 1;
  ReleaseDC({}, screen);
  return monochrome;
}

void ExplainRefusedDisplay() {
  using enum StringId;
  const std::string text =
      ResString(Monochrome1) + ResString(Monochrome2) + ResString(Monochrome3) + ResString(Monochrome4);
  MessageBox({}, text, ResString(ProductName), MB_ICONSTOP);
}

// Windows drops the old queue even when it refuses the new size, so giving up after one refusal
// would leave the program with no queue. The loop asks for 50, 49, 48 and so on until one is
// granted, and ends at 0. Messages waiting in the old queue are lost, so this comes before the
// windows are created.
void InitMessageQueue() {
  int size = kWantedQueueSize;
  while (!SetMessageQueue(size) && size > 0) --size;
}

// It stays hidden until the X root window is realized.
bool CreateRootHwnd() {
  // CS_CLASSDC makes all windows of the class share one device context, which is why winClassDC
  // can be fetched once below and kept until CloseFrontEnd.
  const WNDCLASS shared{
      .style = CS_CLASSDC, .lpfnWndProc = winWndProc, .cbWndExtra = kWindowExtraBytes, .lpszClassName = QuorixWinClass};
  if (!RegisterClass(shared)) return false;
  winRootHwnd = CreateWindow({
      .className = QuorixWinClass,
      .style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
      .exStyle = windowSettings.rootWinMode == RootWinMode::Transparent ? WS_EX_TRANSPARENT : 0,
      .size = ScreenSize(),
      .parent = GetDesktopWindow(),
  });
  if (!winRootHwnd) return false;
  winClassDC = GetDC(winRootHwnd);
  return true;
}

bool OpenFrontEnd(std::string_view arguments) {
  // Parsed first, because the trace switch on the next line needs it and RunStartupAction reads
  // the same global later.
  commandLine = ParseCommandLine(arguments);
  if (commandLine.traceAtOnce) OpenCaptureFile("zalt.cap");
  InitControlPanelDDE();
  ReadSettings();
  InitVirtualDesktop();
  CheckHelpFile();
  InitSnapshot();
  InitMessageQueue();
  winProgramIcon = LoadIcon("XICON");
  if (Ctl3dRegister(ProgramInstance)) Ctl3dAutoSubclass(ProgramInstance);
  InstallHelpHook();
  // The order counts: when the control window fails, the root window is not attempted.
  return CreateControlWindow() && CreateRootHwnd();
}

// The server has destroyed both windows by now.
void CloseFrontEnd() {
  DestroyIcon(winProgramIcon);
  FreePannerBitmaps();
  ReleaseDC(winRootHwnd, winClassDC);
  CloseCaptureFile();
  Ctl3dUnregister(ProgramInstance);
  EndControlPanelDDE();
}

// The display is checked before anything is opened, so a refusal has nothing to clear up.
// ServerMain runs for the whole session, and its status becomes the exit code once CloseFrontEnd
// is done.
int RunProgram(std::string_view arguments) {
  WriteVersionStamp();
  if (DisplayIsMonochrome()) {
    ExplainRefusedDisplay();
    return EXIT_FAILURE;
  }
  if (!OpenFrontEnd(arguments)) {
    ReportToTerminal("cannot create the program's windows");
    return EXIT_FAILURE;
  }
  const int status = ServerMain();
  CloseFrontEnd();
  return status;
}

}  // namespace

// Reads what OpenFrontEnd parsed, so it must not be called before that.
void RunStartupAction() {
  switch (commandLine.startupAction) {
    case StartupAction::StartApplication:
      return StartAppById(commandLine.startupAppId);
    case StartupAction::XdmLogin:
      return StartAutoXdm();
    case StartupAction::SerialLogin:
      return StartSerialLogin();
    case StartupAction::None:
      return;
  }
}

HWND NetworkNotifyWindow() { return winRootHwnd; }

}  // namespace quorix

int win16::WinMain(HINSTANCE instance, HINSTANCE, std::string_view commandLine, int) {
  // Stored before anything else, since WriteVersionStamp, Ctl3dRegister and Ctl3dUnregister use
  // it.
  quorix::ProgramInstance = instance;
  return quorix::RunProgram(commandLine);
}
