// A dialog's keyboard: Tab, the arrows, mnemonics, Enter and Escape. Controls offer their keys here first, so a dialog
// works whichever loop is pumping. Every usable control that takes input is a tab stop.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_DIALOG_KEYS_H
#define QUORIX_PLATFORM_USER_DIALOGS_DIALOG_KEYS_H

#include <vector>

#include "platform/user/dialogs/controls/control.h"

namespace win16 {

// True when `control` is a dialog or part of one, and the message was a key of the dialog's.
bool HandleDialogKey(Control& control, const MSG& message);

void EnterFirstControl(const Control& dialog);

// The push button with the focus, or else the default one.
HWND ButtonForEnter(HWND dialog);

// The radio buttons that belong with `button`: a group runs from one group box, or WS_GROUP radio button, to the next.
std::vector<HWND> RadioGroup(const Control& button);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_DIALOG_KEYS_H
