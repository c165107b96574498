// The help file, and the topic that belongs to each menu item and dialog.

#ifndef QUORIX_FRONTEND_HELP_H
#define QUORIX_FRONTEND_HELP_H

namespace quorix {

enum class HelpContext { ExtendedScreen = 3140 };

extern bool HelpFileAvailable;

void ShowHelp(HelpContext context);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_HELP_H
