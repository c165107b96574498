// The keyboard focus, and the events that tell of its moving.

#ifndef QUORIX_SERVER_DIX_EVENTS_FOCUS_H
#define QUORIX_SERVER_DIX_EVENTS_FOCUS_H

#include "include/client.h"
#include "server/dix/events/devices.h"

namespace quorix {

// `focusId` is a window, None or PointerRoot. An X error code; a stale time succeeds and changes nothing.
int SetInputFocus(ClientRec& client, XID focusId, uint8_t revertTo, uint32_t time);

// Moves the focus on from a window that is no longer viewable.
void RevertFocus();

// The whole sequence of FocusOut and FocusIn events.
void DoFocusEvents(Focus from, Focus to, uint8_t mode);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_FOCUS_H
