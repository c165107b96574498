/*
 * Opens a companion program, or restores and centers its window when one with the expected title
 * is already up. Both public functions go through the same helper, which recognises a running
 * companion by its window title alone, so the title text must match the caption that the companion
 * shows.
 */
#include "frontend/control/companions.h"

#include "frontend/program.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"
#include "server/os/log.h"

namespace quorix {

using namespace win16;

namespace {

std::string DescribeFailure(const std::string& title, unsigned error) {
  if (error == kModuleNotFound.value) {
    return ResString(StringId::CouldNotFind) + " " + title + " " + ResString(StringId::InProgramDirectory);
  }
  // WinExec reports a lack of memory or resources as 0, so 0 is a failure here and not success.
  if (error == 0 || error == kModuleTableFull.value) return ResString(StringId::NoMemoryToStart) + " " + title;
  return ResString(StringId::CouldNotStart) + " " + title + ", " + ResString(StringId::ErrorEquals) + " " +
         std::to_string(error);
}

// The program goes by its bare name, which WinExec looks for in our folder: the folder's own name may hold blanks.
HWND LaunchCompanion(const std::string& title, std::string_view command) {
  if (const HWND running = FindWindow({}, title)) {
    RestoreAndCenter(running);
    return running;
  }
  // WinExec signals success with a value above HINSTANCE_ERROR; anything up to it is an error
  // code. The null result below follows a fresh start and a failure alike.
  if (const unsigned result = WinExec(command, SW_SHOWNORMAL); result <= HINSTANCE_ERROR) {
    MessageBox({}, DescribeFailure(title, result), ResString(StringId::InternalError), MB_OK);
  }
  return {};
}

}  // namespace

void LaunchControlPanel() { LaunchCompanion(ResString(StringId::ControlPanelTitle), "setdesk.exe"); }

HWND LaunchAppManager(std::string_view argument) {
  return LaunchCompanion(AfterProductName(StringId::AppManagerTitle), std::string("appdesk.exe ").append(argument));
}

}  // namespace quorix
