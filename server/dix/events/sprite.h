// The pointer as the core sees it: where it is, which window it is in, and which cursor it shows.

#ifndef QUORIX_SERVER_DIX_EVENTS_SPRITE_H
#define QUORIX_SERVER_DIX_EVENTS_SPRITE_H

#include <memory>
#include <vector>

#include "include/window.h"
#include "include/wire/events.h"

namespace quorix {

struct Sprite {
  std::shared_ptr<CursorRec> current;
  BoxRec hotLimits;   // Where the hot spot must stay.
  BoxRec physLimits;  // The same, as far as the screen allows.
  DDXPointRec hot{};  // Lags behind hotPhys while the pointer is frozen.
  DDXPointRec hotPhys{};
  WindowRec* win = nullptr;       // The deepest window under the hot spot; null while there is no root.
  std::vector<WindowRec*> trace;  // From the root down to that window.
};
extern Sprite sprite;

void DefineInitialRootWindow(WindowRec& root);

// After any change of the tree that may put another window under the pointer.
void WindowsRestructured();
// The same after the window was unmapped.
void WindowUnmapped(const WindowRec& window);

// After the window's geometry changed.
void CheckCursorConfinement(WindowRec& window);

// Shows the cursor of the grab or of the pointer's window.
void PostNewCursor();
inline void WindowHasNewCursor() { PostNewCursor(); }

// Rebuilds the trace for a position, and answers its deepest window.
WindowRec& XYToWindow(DDXPointRec position);

// The child of `window` that holds the pointer, or None.
XID ChildUnderPointer(const WindowRec& window);
// The child of `window` that the way down the tree to a point passes, or None. It follows the tree as it stands,
// where the sprite follows the events, which stop where Windows gives a window no mouse input.
XID ChildOnTheWayTo(const WindowRec& window, DDXPointRec point);

// Follows a motion event, clamping its position. A step into another window sends the crossing events.
void CheckMotion(wire::DeviceEvent& motion);

// The same for a queued motion event that is about to be played.
void CheckVirtualMotion(wire::DeviceEvent& motion);

void ConfineCursorToWindow(const WindowRec& window, bool generateEvents);

// Moves the pointer as near to a position as its limits allow.
void WarpSprite(int x, int y);

// The window is about to be freed.
void DeleteWindowFromSprite(WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_SPRITE_H
