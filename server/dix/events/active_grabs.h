// The active grabs of the keyboard and the pointer. The pointer's grab holds the Windows mouse capture.

#ifndef QUORIX_SERVER_DIX_EVENTS_ACTIVE_GRABS_H
#define QUORIX_SERVER_DIX_EVENTS_ACTIVE_GRABS_H

#include "include/client.h"
#include "server/dix/events/devices.h"

namespace quorix {

// Replaces any grab that the device has. A `passive` grab ends when its key or the last button is released.
void ActivateGrab(DeviceIntRec& device, const GrabRec& grab, TimeStamp time, bool passive);
void DeactivateGrab(DeviceIntRec& device);

void ReleaseActiveGrabs(ClientRec& client);

// Null when the pointer is free to roam.
WindowRec* ConfiningWindow();

// Fires the first passive grab for a press along the focus and sprite traces, from depth `first` down.
bool CheckDeviceGrabs(DeviceIntRec& device, wire::DeviceEvent event, size_t first);

// Whether a press of the key now, with the modifiers held, would fire a passive grab of this client, not of another.
bool KeyPressIsGrabbedBy(const ClientRec& client, KeyCode key);

// `ending` says that this event ends the grab, so that it must not freeze the device.
void DeliverGrabbedEvent(DeviceIntRec& device, wire::DeviceEvent event, bool ending);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_ACTIVE_GRABS_H
