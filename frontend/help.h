// The help file, and the topic that belongs to each menu item and dialog.

#ifndef QUORIX_FRONTEND_HELP_H
#define QUORIX_FRONTEND_HELP_H

#include <cstdint>

#include "platform/handles.h"

namespace quorix {

enum class HelpContext : uint16_t {
  Index = 0,
  AppManager = 1320,
  Move = 3000,
  Close = 3020,
  SwitchTo = 3040,
  ControlPanel = 3060,
  Applications = 3070,
  ApplicationEntry = 3075,
  Starter = 3080,
  XdmLogin = 3100,
  Trace = 3120,
  ExtendedScreen = 3140,
  Help = 3160,
  About = 3180,
  Snapshot = 3190,
  PannerMenu = 3200,
  WindowMenu = 3260,
};

extern bool HelpFileAvailable;

void CheckHelpFile();

// Does nothing without the help file.
void ShowHelp(HelpContext context);

// From then on, F1 in a menu or a dialog shows its topic.
void InstallHelpHook();

// Names the dialog that has this topic, in place of the last one that had it.
void SetHelpDialog(HelpContext context, win16::HWND dialog);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_HELP_H
