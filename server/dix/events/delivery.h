// Bringing events to the clients that selected them. The delivery routines answer the number of deliveries: 0 for
// none, and a negative number when only another client's active grab stood in the way.

#ifndef QUORIX_SERVER_DIX_EVENTS_DELIVERY_H
#define QUORIX_SERVER_DIX_EVENTS_DELIVERY_H

#include <span>

#include "include/client.h"
#include "include/window.h"
#include "include/wire/events.h"

namespace quorix {

using xEvent = wire::Event;
using wire::MakeEvent;

// The filter of an event that no mask selects: it goes to the window's owner.
inline constexpr Mask CantBeFiltered = NoEventMask;

// The mask bits that select events of a type.
Mask FilterOf(uint8_t eventType);

// Fills in sequence numbers, traces, and writes in the client's byte order.
void WriteEventsToClient(ClientRec& client, std::span<const xEvent> events);

// To one client, whose selection is `mask`. serverClient and clients that are gone take nothing.
int TryClientEvents(ClientRec* client, std::span<const xEvent> events, Mask mask = NoEventMask,
                    Mask filter = CantBeFiltered, const GrabRec* grab = nullptr);

// To every client that selected `filter` on the window.
int DeliverEventsToWindow(WindowRec& window, std::span<const xEvent> events, Mask filter,
                          const GrabRec* grab = nullptr);

// To the one client that selected the redirecting `filter`. True when it took the event; false when the caller is to
// carry the request out, because nobody redirects or the requester itself does.
bool MaybeDeliverEventsToClient(WindowRec& window, const xEvent& event, Mask filter, const ClientRec& requester);

// By the events' own type. A structure event also goes to the parent, and a ReparentNotify to `otherParent` too,
// each with its event window filled in.
int DeliverEvents(WindowRec& window, std::span<const xEvent> events, WindowRec* otherParent = nullptr);

// One event, from its record.
template <class Record>
int DeliverEvent(WindowRec& window, const Record& record, WindowRec* otherParent = nullptr) {
  const xEvent event = MakeEvent(record);
  return DeliverEvents(window, {&event, 1}, otherParent);
}

// One event, from its record, that no mask selects.
template <class Record>
int SendEventToClient(ClientRec* client, const Record& record) {
  const xEvent event = MakeEvent(record);
  return TryClientEvents(client, {&event, 1});
}

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_DELIVERY_H
