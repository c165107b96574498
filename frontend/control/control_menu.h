// The control window's system menu, which carries every command of the front end.

#ifndef QUORIX_FRONTEND_CONTROL_CONTROL_MENU_H
#define QUORIX_FRONTEND_CONTROL_CONTROL_MENU_H

#include "platform/handles.h"

namespace quorix {

enum ControlMenuCommand : win16::WPARAM {
  kAboutCommand = 301,
  kStarterCommand = 302,
  kXdmLoginCommand = 304,
  kControlPanelCommand = 305,
  kTraceCommand = 308,
  kAppManagerCommand = 321,
  kExtendedScreenCommand = 322,
  kHelpCommand = 323,
  kSnapshotCommand = 324,
  kFirstApplicationCommand = 1101,
  kLastApplicationCommand = 1200,
};

constexpr bool IsApplicationCommand(win16::WPARAM command) {
  return command >= kFirstApplicationCommand && command <= kLastApplicationCommand;
}

void BuildControlMenu();

// Reads the application list again and refills its popup.
void ReloadAppMenu();

// False when the command is not one of ours.
bool RunControlMenuCommand(win16::WPARAM command);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_CONTROL_CONTROL_MENU_H
