// The pointer as the core sees it: where it is, which window it is in, and which cursor it shows.

#ifndef QUORIX_SERVER_DIX_EVENTS_SPRITE_H
#define QUORIX_SERVER_DIX_EVENTS_SPRITE_H

#include "include/window.h"

namespace quorix {

void DefineInitialRootWindow(WindowRec& root);

// After any change of the tree that may put another window under the pointer.
void WindowsRestructured();

// After the window's geometry changed.
void CheckCursorConfinement(WindowRec& window);

// After a window's cursor attribute changed.
void WindowHasNewCursor();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_SPRITE_H
