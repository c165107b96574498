// The record of a grab. A window holds passive ones; a device holds a copy of the one that is active.

#ifndef QUORIX_SERVER_DIX_EVENTS_GRAB_H
#define QUORIX_SERVER_DIX_EVENTS_GRAB_H

#include <bitset>
#include <memory>
#include <optional>

#include "include/client.h"
#include "include/window.h"

namespace quorix {

// One key, button or modifier state, or the wildcard for all of them.
struct GrabDetail {
  uint16_t exact = 0;
  std::optional<std::bitset<256>> covered;  // What a wildcard still covers, once ungrabs have cut into it.
};

struct GrabRec {
  XID resource = None;  // In the grabbing client's range.
  WindowRec* window = nullptr;
  bool ownerEvents = false;
  uint8_t keyboardMode = GrabModeAsync;
  uint8_t pointerMode = GrabModeAsync;
  Mask eventMask = 0;
  XID confineTo = None;  // An id, since a passive grab can outlive that window.
  std::shared_ptr<CursorRec> cursor;

  // For passive grabs alone.
  uint8_t type = 0;  // KeyPress or ButtonPress.
  GrabDetail modifiersDetail;
  GrabDetail detail;

  int clientIndex() const { return ClientIndexOf(resource); }
};

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_GRAB_H
