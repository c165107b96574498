// The standing requests to grab a device when a key or button goes down in a window, and how wildcards match.

#ifndef QUORIX_SERVER_DIX_EVENTS_PASSIVE_GRABS_H
#define QUORIX_SERVER_DIX_EVENTS_PASSIVE_GRABS_H

#include "server/dix/events/grab.h"

namespace quorix {

// Whether some press would satisfy both.
bool GrabMatchesSecond(const GrabRec& first, const GrabRec& second);

// BadAccess when it overlaps another client's grab. `grab.resource` only names the client; the id is made here.
int AddPassiveGrabToList(GrabRec grab);

// Takes what `minuend` covers out of its client's grabs on its window, splitting wildcards as needed.
void DeletePassiveGrabFromList(const GrabRec& minuend);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_PASSIVE_GRABS_H
