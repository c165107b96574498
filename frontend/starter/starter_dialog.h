// The X Application Starter dialog, in which the user types what to run and where, or completes a listed entry.

#ifndef QUORIX_FRONTEND_STARTER_STARTER_DIALOG_H
#define QUORIX_FRONTEND_STARTER_STARTER_DIALOG_H

#include <cstdint>

namespace quorix {

// Opens it, or brings it to the top.
void ShowStarterDialog();

// Starts a listed application. An entry without host, user or command opens the dialog instead.
void StartAppById(int32_t id);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_STARTER_DIALOG_H
