// X cursors as Windows cursors, in their two colours and of the system's one size.

#ifndef QUORIX_SERVER_DDX_WIN_SCREEN_CURSORS_H
#define QUORIX_SERVER_DDX_WIN_SCREEN_CURSORS_H

#include "include/screen.h"

namespace quorix {

void winInstallCursorProcs(ScreenRec& screen);

// Shows the X cursor again. Windows sets its own whenever the mouse passes over another window.
void winRestoreCursor();

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_SCREEN_CURSORS_H
