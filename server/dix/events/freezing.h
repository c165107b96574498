// Synchronous grabs: a frozen device's events wait in a queue until the grabbing client allows them.

#ifndef QUORIX_SERVER_DIX_EVENTS_FREEZING_H
#define QUORIX_SERVER_DIX_EVENTS_FREEZING_H

#include "include/client.h"
#include "server/dix/events/devices.h"

namespace quorix {

void ResetEventQueue();
void EnqueueEvent(const wire::DeviceEvent& event);

// The time of the queued event that is being played; none outside a replay.
std::optional<TimeStamp> ReplayTime();

// Plays whatever a change of the devices' freeze state has released.
void ComputeFreezes();

// Applies the modes of the device's new grab.
void CheckGrabForSyncs(DeviceIntRec& device);

// Freezes the device, and perhaps the other, if its grab asked to stop after the event just delivered.
void FreezeAfterDelivery(DeviceIntRec& device, const wire::DeviceEvent& event);

// The work of AllowEvents. `mode` is AsyncPointer to SyncBoth.
void AllowSome(const ClientRec& client, TimeStamp time, uint8_t mode);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_FREEZING_H
