// The server's current time, and the meaning of the times that clients give.

#ifndef QUORIX_SERVER_DIX_SERVER_TIME_H
#define QUORIX_SERVER_DIX_SERVER_TIME_H

#include "include/time_stamp.h"

namespace quorix {

extern TimeStamp currentTime;

// Pumps messages, so window procedures run: look resources up afterwards.
void UpdateCurrentTime();

// The same without the pump. Input still waiting is then stamped no earlier than this.
void RefreshCurrentTime();

// CurrentTime is the server's; any other value is placed within half a wrap of it.
TimeStamp ClientTimeToServerTime(uint32_t milliseconds);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_SERVER_TIME_H
