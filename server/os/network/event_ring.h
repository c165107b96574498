// Reads the driver's event ring and hands each event to the socket or lookup that it concerns.

#ifndef QUORIX_SERVER_OS_NETWORK_EVENT_RING_H
#define QUORIX_SERVER_OS_NETWORK_EVENT_RING_H

namespace quorix {

// Safe to enter again from a callback.
void DrainEventRing();

// Whether the ring tells of a connection that has not been taken up yet. Nothing is taken off it.
bool RingHoldsNewConnection();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_NETWORK_EVENT_RING_H
