// Which client has selected which events on a window.

#ifndef QUORIX_SERVER_DIX_EVENTS_EVENT_MASKS_H
#define QUORIX_SERVER_DIX_EVENTS_EVENT_MASKS_H

#include "include/client.h"
#include "include/window.h"

namespace quorix {

// An X error code, with the client's error value set.
int EventSelectForWindow(WindowRec& window, ClientRec& client, Mask mask);

// Sets the do-not-propagate mask.
void EventSuppressForWindow(WindowRec& window, Mask mask);

Mask EventMaskForClient(const WindowRec& window, const ClientRec& client);

// For the window and its inferiors, after a change of selection or of parent.
void RecalculateDeliverableEvents(WindowRec& window);

// Ends the grabs and the focus on a window that is no longer viewable. One that is being destroyed also loses its
// selections and passive grabs.
void DeleteWindowFromAnyEvents(WindowRec& window, bool freeResources);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_EVENT_MASKS_H
