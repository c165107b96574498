// The core protocol's events and errors, each up to its last meaningful byte, and the 32 bytes that carry any of them.

#ifndef QUORIX_INCLUDE_WIRE_EVENTS_H
#define QUORIX_INCLUDE_WIRE_EVENTS_H

#include <cstring>

#include "include/wire/records.h"

namespace quorix::wire {

// Carries any event or error as a fixed packet of 32 bytes, with typed records laid over its
// start. MakeEvent copies a record into a zeroed packet, and as() copies one back out; neither
// looks at the type byte, so the caller must pick the record that fits code(). The records mirror
// the wire byte for byte, and so their order, widths and pads must stay as they are; the assertion
// after a record checks its layout. Multi-byte fields are copied without any change of byte order.
struct Event {
  uint8_t type;  // Bit 7 marks an event that a client sent.
  uint8_t detail;
  uint16_t sequence;
  std::array<uint8_t, 28> body;

  static constexpr uint8_t kSentByClient = 0x80;
  // Use this and not `type` when choosing a record, or events sent by clients are missed: an
  // Expose sent by one has the type 0x8C, and clearing bit 7 gives 12.
  uint8_t code() const { return type & ~kSentByClient; }

  template <class Record>
  Record as() const {
    static_assert(sizeof(Record) <= sizeof(Event));
    Record record;
    // Copying the bytes avoids reading the packet through a pointer to an unrelated type. Only the
    // leading sizeof(Record) bytes are taken, 12 of 32 for a FocusEvent.
    std::memcpy(&record, this, sizeof record);
    return record;
  }
};
static_assert(kExactLayout<Event, 32>);

// The bytes after the record are zero.
template <class Record>
Event MakeEvent(const Record& record) {
  static_assert(sizeof(Record) <= sizeof(Event));
  // Zeroing first keeps leftover memory out of the bytes that go to a client when the record is
  // shorter than the packet.
  Event event{};
  std::memcpy(&event, &record, sizeof record);
  return event;
}

// Its type is ErrorPacket, zero. The error code lies where events have their detail, and the
// sequence number keeps its usual place.
struct ErrorEvent {
  uint8_t type;
  uint8_t errorCode;
  uint16_t sequence;
  uint32_t badValue;
  uint16_t minorOpcode;
  uint8_t majorOpcode;
  uint8_t pad;
};
static_assert(kExactLayout<ErrorEvent, 12>);

// KeyPress, KeyRelease, ButtonPress, ButtonRelease and MotionNotify.
struct DeviceEvent {
  uint8_t type;
  uint8_t detail;
  uint16_t sequence;
  uint32_t time;
  XID root, event, child;
  int16_t rootX, rootY, eventX, eventY;
  uint16_t state;
  uint8_t sameScreen;
  uint8_t pad;
};
static_assert(kExactLayout<DeviceEvent, 32>);

// EnterNotify and LeaveNotify.
struct CrossingEvent {
  uint8_t type;
  uint8_t detail;
  uint16_t sequence;
  uint32_t time;
  XID root, event, child;
  int16_t rootX, rootY, eventX, eventY;
  uint16_t state;
  // The last byte packs two booleans, focus in bit 0 and same-screen in bit 1, where DeviceEvent
  // has a whole byte for the latter.
  uint8_t mode, flags;
};
static_assert(kExactLayout<CrossingEvent, 32>);

// FocusIn and FocusOut.
struct FocusEvent {
  uint8_t type;
  uint8_t detail;
  uint16_t sequence;
  XID window;
  uint8_t mode;
  std::array<uint8_t, 3> pad;
};
static_assert(kExactLayout<FocusEvent, 12>);

struct ExposeEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID window;
  // `count` is how many more Expose events follow at least for this window; zero lets a client
  // redraw once at the end.
  uint16_t x, y, width, height, count;
  uint16_t pad2;
};
static_assert(kExactLayout<ExposeEvent, 20>);

struct GraphicsExposeEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID drawable;
  uint16_t x, y, width, height, minorOpcode, count;
  uint8_t majorOpcode;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<GraphicsExposeEvent, 24>);

struct NoExposeEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID drawable;
  uint16_t minorOpcode;
  uint8_t majorOpcode;
  uint8_t pad2;
};
static_assert(kExactLayout<NoExposeEvent, 12>);

struct VisibilityEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID window;
  uint8_t state;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<VisibilityEvent, 12>);

struct CreateNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID parent, window;
  int16_t x, y;
  uint16_t width, height, borderWidth;
  uint8_t overrideRedirect;
  uint8_t pad2;
};
static_assert(kExactLayout<CreateNotifyEvent, 24>);

struct DestroyNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  // `event` is the window the selection was made on, and `window` the one destroyed. They are
  // equal for StructureNotifyMask, while for SubstructureNotifyMask `event` is the parent.
  XID event, window;
};
static_assert(kExactLayout<DestroyNotifyEvent, 12>);

struct UnmapNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID event, window;
  // Set when the window was unmapped by its parent's resize because its gravity is UnmapGravity.
  uint8_t fromConfigure;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<UnmapNotifyEvent, 16>);

struct MapNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID event, window;
  uint8_t overrideRedirect;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<MapNotifyEvent, 16>);

struct MapRequestEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID parent, window;
};
static_assert(kExactLayout<MapRequestEvent, 12>);

struct ReparentNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID event, window, parent;
  int16_t x, y;
  uint8_t overrideRedirect;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<ReparentNotifyEvent, 24>);

struct ConfigureNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  // The sibling directly beneath the window, or None when the window is at the bottom.
  XID event, window, aboveSibling;
  int16_t x, y;
  uint16_t width, height, borderWidth;
  uint8_t overrideRedirect;
  uint8_t pad2;
};
static_assert(kExactLayout<ConfigureNotifyEvent, 28>);

struct ConfigureRequestEvent {
  uint8_t type;
  uint8_t stackMode;
  uint16_t sequence;
  XID parent, window, sibling;
  int16_t x, y;
  // The mask is cut to 16 bits here, which is enough, as the highest configuration bit is
  // CWStackMode, 1 << 6. It tells which values the client really gave.
  uint16_t width, height, borderWidth, valueMask;
};
static_assert(kExactLayout<ConfigureRequestEvent, 28>);

struct GravityNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID event, window;
  int16_t x, y;
};
static_assert(kExactLayout<GravityNotifyEvent, 16>);

struct ResizeRequestEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID window;
  uint16_t width, height;
};
static_assert(kExactLayout<ResizeRequestEvent, 12>);

// CirculateNotify and CirculateRequest.
struct CirculateEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  // In a CirculateRequest the first of these holds the parent.
  XID event, window, parent;
  uint8_t place;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<CirculateEvent, 20>);

struct PropertyNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID window;
  Atom atom;
  uint32_t time;
  uint8_t state;
  std::array<uint8_t, 3> pad2;
};
static_assert(kExactLayout<PropertyNotifyEvent, 20>);

struct SelectionClearEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t time;
  XID owner;
  Atom selection;
};
static_assert(kExactLayout<SelectionClearEvent, 16>);

struct SelectionRequestEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t time;
  XID owner, requestor;
  Atom selection, target, property;
};
static_assert(kExactLayout<SelectionRequestEvent, 28>);

struct SelectionNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t time;
  XID requestor;
  // A `property` of None tells the requestor that the conversion was refused.
  Atom selection, target, property;
};
static_assert(kExactLayout<SelectionNotifyEvent, 24>);

struct ColormapNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  XID window, colormap;
  uint8_t isNew, state;
  uint16_t pad2;
};
static_assert(kExactLayout<ColormapNotifyEvent, 16>);

struct MappingNotifyEvent {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint8_t request;
  // This and `count` have a meaning only when `request` is MappingKeyboard.
  KeyCode firstKeyCode;
  uint8_t count;
  uint8_t pad2;
};
static_assert(kExactLayout<MappingNotifyEvent, 8>);

// `Unit` is uint8_t, uint16_t or uint32_t, as `format` says.
template <class Unit>
struct ClientMessageEvent {
  uint8_t type, format;
  uint16_t sequence;
  XID window;
  Atom messageType;
  // Always 20 bytes: 20, 10 or 5 units. The unit matters when bytes are swapped, since each unit
  // is swapped by itself.
  std::array<Unit, 20 / sizeof(Unit)> data;
};
static_assert(kExactLayout<ClientMessageEvent<uint32_t>, 32>);

// The one event without a sequence number. It tells of keycodes 8 to 255.
struct KeymapEvent {
  uint8_t type;
  // Keycode k is bit k % 8 of byte k / 8 - 1, as the byte for keycodes 0 to 7 is left out. Keycode
  // 38 is bit 6 of keys[3].
  std::array<uint8_t, 31> keys;
};
static_assert(kExactLayout<KeymapEvent, 32>);

}  // namespace quorix::wire

#endif  // QUORIX_INCLUDE_WIRE_EVENTS_H
