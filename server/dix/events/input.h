// Where input enters the core. Events are stamped, completed from the devices' state, and delivered through grabs,
// focus and the window tree; those of a frozen device wait in a queue.

#ifndef QUORIX_SERVER_DIX_EVENTS_INPUT_H
#define QUORIX_SERVER_DIX_EVENTS_INPUT_H

#include "include/wire/events.h"

namespace quorix {

// A key, button or motion event with its type, detail and time filled in, and for motion its root position.
// Dropped while there is no root window.
void ProcessInputEvent(wire::DeviceEvent event);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_INPUT_H
