// The delivery of key, button and motion events: up the tree from the pointer's window, and through the focus.

#ifndef QUORIX_SERVER_DIX_EVENTS_DEVICE_DELIVERY_H
#define QUORIX_SERVER_DIX_EVENTS_DEVICE_DELIVERY_H

#include "server/dix/events/devices.h"

namespace quorix {

inline DeviceIntRec& DeviceOf(const wire::DeviceEvent& event) {
  if (event.type == KeyPress || event.type == KeyRelease) return inputInfo.keyboard;
  return inputInfo.pointer;
}

// Makes the event tell of `window`.
void FixUpEventFromWindow(wire::DeviceEvent& event, const WindowRec& window, XID child);

// To the first window from `start` up to `stopAt` where a client takes it. Answers the number of deliveries.
int DeliverDeviceEvents(WindowRec& start, wire::DeviceEvent event, const GrabRec* grab, const WindowRec* stopAt);

// As when nothing is grabbed, with the pointer in `window`: keys go through the focus.
void DeliverUngrabbedEvent(const wire::DeviceEvent& event, WindowRec& window);

// The client has asked where the pointer is, so it is due another motion hint.
void MaybeStopHint(const ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_DEVICE_DELIVERY_H
