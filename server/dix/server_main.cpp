#include "server/dix/server_main.h"

#include <cstdlib>

#include "platform/user/dialogs/dialogs.h"
#include "server/dix/atoms.h"
#include "server/dix/client_lifecycle.h"
#include "server/dix/clients.h"
#include "server/dix/dispatch.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/devices.h"
#include "server/dix/events/sprite.h"
#include "server/dix/extension_hooks.h"
#include "server/dix/extensions.h"
#include "server/dix/font_hooks.h"
#include "server/dix/graphics/cursors.h"
#include "server/dix/graphics/gc.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"
#include "server/dix/windows/window_tree.h"
#include "server/os/color_names.h"
#include "server/os/connections.h"
#include "server/os/dispatch_state.h"
#include "server/os/display_hooks.h"
#include "server/os/file_search.h"
#include "server/os/log.h"
#include "server/os/network/driver.h"
#include "server/os/wait_loop.h"

namespace quorix {
namespace {

void OsInit() {
  GetTimeInMillis();  // The server's running time counts from the first call.
  InitDirectories();
  OpenLogFile();
  OsInitColors();
  NetDrvLoad();
}

void StartScreen() {
  InitOutput(screenInfo);
  if (!screenInfo.screen) FatalError(StringId::NoScreens);
  XieInit();
  CreateGCperDepth();
  if (!CreateDefaultStipple()) FatalError(StringId::NoDefaultStipple);
  CreateRootWindow();
}

// A path that a client has changed is built again from the settings.
void StartFontPath() {
  static std::vector<std::string> savedFontPath;
  if (serverGeneration == 1) {
    InitFonts();
  } else if (savedFontPath.empty() || GetFontPath() != savedFontPath) {
    SetFontPath(*serverClient, {});
  }
  savedFontPath = GetFontPath();
}

bool ReportMissingFont(StringId problem, const std::string& name) {
  const std::string text = ResString(problem) + " '" + name + "'";
  win16::MessageBox({}, text, ResString(StringId::FontPathError), win16::MB_ICONSTOP | win16::MB_OK);
  ErrorF("%s\n", text.c_str());
  return false;
}

// False when a default font is missing.
bool StartGeneration() {
  InitBlockAndWakeupHandlers();
  if (++serverGeneration == 1) {
    OsInit();
    CreateWellKnownSockets();
    InitProcVectors();
  } else {
    ResetWellKnownSockets();
  }
  InitServerClient();
  InitAtoms();
  InitEvents();
  StartScreen();
  InitInput();
  if (!InitAndStartDevices()) FatalError(StringId::NoCoreDevices);

  StartFontPath();
  if (!SetDefaultFont()) return ReportMissingFont(StringId::NoDefaultTextFont, "fixed");
  if (!CreateRootCursor("cursor", 0)) return ReportMissingFont(StringId::NoDefaultCursorFont, "cursor");
  InitRootWindow();
  DefineInitialRootWindow(RootWindow());
  return true;
}

// A step that runs out of memory half way is taken up again, since the next generation needs what it gives back.
void EndGeneration() {
  RunStep("running window procedures for a reset", PumpMessages);
  CloseDownExtensions();
  RetryUntilDone("freeing every resource", FreeAllResources);
  CloseDownDevices();
  FreeRootCursor();
  FreeGCperDepth();
  FreeDefaultStipple();
  TheScreen().CloseScreen(TheScreen());
  screenInfo = {};
  screenClosing = false;
}

}  // namespace

int ServerMain() {
  if (serverGeneration != 0) FatalError(StringId::ServerRestarted);
  while (StartGeneration()) {
    Dispatch();
    EndGeneration();
    if (dispatchException & DE_TERMINATE) {
      FreeFonts();
      ddxGiveUp();
      return EXIT_SUCCESS;
    }
    RetryUntilDone("resetting the display", winServerReset);
  }
  FreeFonts();
  return EXIT_FAILURE;
}

}  // namespace quorix
