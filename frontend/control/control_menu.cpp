/*
 * Fills the control window's system menu and carries out the commands chosen from it. The
 * application list is read into a table, the table fills a popup, and an entry's command number is
 * its table index plus kFirstApplicationCommand, so popup and table must change together. A chosen
 * command comes back through RunControlMenuCommand, which either runs it or leaves it to the
 * caller.
 */
#include "frontend/control/control_menu.h"

#include "frontend/command_line.h"
#include "frontend/control/about_box.h"
#include "frontend/control/companions.h"
#include "frontend/control/trace_commands.h"
#include "frontend/help.h"
#include "frontend/panner/panner.h"
#include "frontend/snapshot/snapshot.h"
#include "frontend/starter/app_list.h"
#include "frontend/starter/starter_dialog.h"
#include "frontend/xdm/xdm_login.h"
#include "platform/user/user.h"
#include "server/ddx/win/program_windows.h"
#include "server/os/log.h"

namespace quorix {

using namespace win16;

namespace {

constexpr SnapshotOptions kMenuSnapshot{.borderWidth = 3, .timeoutSeconds = 20};

HMENU AppPopupMenu;
// The popup's entries in menu order; an entry's index here gives its command number.
std::vector<AppMenuEntry> AppMenuTable;

void AppendItem(HMENU menu, UINT command, StringId text) { AppendMenu(menu, MF_STRING, command, ResString(text)); }

void AppendCommands(HMENU menu) {
  // With a serial login the popup is still created and filled, but it is not hung into the menu.
  if (commandLine.startupAction != StartupAction::SerialLogin) {
    AppendMenu(menu, MF_SEPARATOR);
    AppendMenu(menu, MF_POPUP, AppPopupMenu.value, ResString(StringId::ApplicationsItem));
    AppendItem(menu, kXdmLoginCommand, StringId::XdmLoginItem);
  }
  AppendMenu(menu, MF_SEPARATOR);
  if (commandLine.traceMenuEnabled) AppendItem(menu, kTraceCommand, StringId::StartTraceItem);
  AppendItem(menu, kSnapshotCommand, StringId::SnapshotItem);
  AppendItem(menu, kExtendedScreenCommand, StringId::ExtendedScreenItem);
  AppendItem(menu, kControlPanelCommand, StringId::ControlPanelItem);
  AppendMenu(menu, MF_SEPARATOR);
  if (HelpFileAvailable) AppendItem(menu, kHelpCommand, StringId::HelpItem);
  AppendItem(menu, kAboutCommand, StringId::AboutItem);
}

void RebuildAppMenu() {
  // Deletes at position 0 each time, because the remaining items move up after each deletion.
  for (int left = GetMenuItemCount(AppPopupMenu); left > 0; --left) DeleteMenu(AppPopupMenu, 0, MF_BYPOSITION);
  // Numbers follow the table order: the third entry, index 2, gets 1103, and RunControlMenuCommand
  // turns 1103 back into 2.
  UINT command = kFirstApplicationCommand;
  for (const AppMenuEntry& entry : AppMenuTable) AppendMenu(AppPopupMenu, MF_STRING, command++, entry.title);
  if (!AppMenuTable.empty()) AppendMenu(AppPopupMenu, MF_SEPARATOR);
  AppendItem(AppPopupMenu, kStarterCommand, StringId::StartApplicationItem);
  AppendItem(AppPopupMenu, kAppManagerCommand, StringId::AppManagerItem);
}

void StartAppByMenuIndex(size_t index) {
  // A number within the application range may still lie beyond the current table; it is then
  // ignored.
  if (index < AppMenuTable.size()) StartAppById(AppMenuTable[index].id);
}

}  // namespace

void BuildControlMenu() {
  // The popup has to exist before ReloadAppMenu fills it and before AppendCommands attaches it by
  // its handle.
  AppPopupMenu = CreatePopupMenu();
  ReloadAppMenu();
  const HMENU menu = GetSystemMenu(winControlHwnd);
  for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) RemoveMenu(menu, command, MF_BYCOMMAND);
  AppendCommands(menu);
}

void ReloadAppMenu() {
  // The limit is 1200 - 1101 + 1 = 100 entries, so no entry gets a number outside the application
  // range. When no list comes back, the former table stays and the popup is rebuilt from it.
  if (auto entries = ReadAppList(kLastApplicationCommand - kFirstApplicationCommand + 1)) {
    AppMenuTable = std::move(*entries);
  }
  RebuildAppMenu();
}

bool RunControlMenuCommand(WPARAM command) {
  switch (command) {
    case kAboutCommand:
      ShowAboutBox(winControlHwnd);
      break;
    case kStarterCommand:
      ShowStarterDialog();
      break;
    case kXdmLoginCommand:
      ShowXdmBox();
      break;
    case kControlPanelCommand:
      LaunchControlPanel();
      break;
    case kTraceCommand:
      ToggleTrace();
      break;
    case kAppManagerCommand:
      LaunchAppManager();
      break;
    case kExtendedScreenCommand:
      TogglePanner();
      break;
    case kHelpCommand:
      ShowHelp(HelpContext::Index);
      break;
    case kSnapshotCommand:
      BeginSnapshot(winControlHwnd, kMenuSnapshot);
      break;
    default:
      // The system's own commands, such as SC_CLOSE, end here with false, so that the window
      // procedure hands them to DefWindowProc.
      if (!IsApplicationCommand(command)) return false;
      StartAppByMenuIndex(command - kFirstApplicationCommand);
  }
  return true;
}

}  // namespace quorix
