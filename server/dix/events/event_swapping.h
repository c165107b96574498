// Events in the other byte order: on their way to a swapped client, or from one that uses SendEvent.

#ifndef QUORIX_SERVER_DIX_EVENTS_EVENT_SWAPPING_H
#define QUORIX_SERVER_DIX_EVENTS_EVENT_SWAPPING_H

#include <optional>

#include "include/wire/events.h"

namespace quorix {

// None for a type whose layout the core does not know. Bytes that the layout leaves unused come out zero.
std::optional<wire::Event> SwapEvent(const wire::Event& event);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_EVENT_SWAPPING_H
