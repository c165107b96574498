// Starting the two companion programs, which lie in the program's folder.
// One that already shows its window is brought forward instead.

#ifndef QUORIX_FRONTEND_CONTROL_COMPANIONS_H
#define QUORIX_FRONTEND_CONTROL_COMPANIONS_H

#include <string_view>

#include "platform/handles.h"

namespace quorix {

void LaunchControlPanel();

// Gives the manager's window when it was running already, and so has not seen the argument.
win16::HWND LaunchAppManager(std::string_view argument = {});

}  // namespace quorix

#endif  // QUORIX_FRONTEND_CONTROL_COMPANIONS_H
