// The events that tell of the pointer's passing from one window to another, and the paths that they follow.

#ifndef QUORIX_SERVER_DIX_EVENTS_CROSSING_H
#define QUORIX_SERVER_DIX_EVENTS_CROSSING_H

#include <vector>

#include "include/window.h"
#include "include/wire/events.h"

namespace quorix {

// The whole sequence of LeaveNotify and EnterNotify events.
void DoEnterLeaveEvents(WindowRec& from, WindowRec& to, uint8_t mode);

// `window` and its ancestors below `ancestor`, innermost first. With no ancestor the path ends at the root.
std::vector<WindowRec*> PathUp(WindowRec* window, const WindowRec* ancestor = nullptr);

// The deepest window that is, or lies above, both.
WindowRec& CommonAncestor(WindowRec& first, WindowRec& second);

// The KeymapNotify that follows an EnterNotify or a FocusIn.
wire::Event CurrentKeymapEvent();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_CROSSING_H
