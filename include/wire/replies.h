// The core protocol's replies, each up to its last meaningful byte. WriteReply fills in `type`, `sequence` and
// `length`, and pads a record with zeros to 32 bytes.

#ifndef QUORIX_INCLUDE_WIRE_REPLIES_H
#define QUORIX_INCLUDE_WIRE_REPLIES_H

#include "include/wire/records.h"

namespace quorix::wire {

// The replies that tell at most one byte: a status, or the measure of the list that follows.
struct ByteReply {
  uint8_t type;
  uint8_t value;
  uint16_t sequence;
  // In the X protocol a reply's length counts 4-byte units beyond the first 32 bytes. A reply of
  // 32 bytes or fewer with no list therefore says 0, and a list of 10 bytes, padded to 12, adds 3.
  uint32_t length;
};
static_assert(kExactLayout<ByteReply, 8>);

// The replies that tell the number of items in the list that follows.
struct CountReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  uint16_t count;
  // The other fields end at byte 10, but the 32-bit `length` gives the record an alignment of 4.
  // Without this field the compiler would add two bytes of its own, and kExactLayout would refuse
  // the record.
  uint16_t pad2;
};
static_assert(kExactLayout<CountReply, 12>);

struct GetWindowAttributesReply {
  uint8_t type;
  uint8_t backingStore;
  uint16_t sequence;
  uint32_t length;
  VisualID visual;
  uint16_t windowClass;
  uint8_t bitGravity, winGravity;
  Mask backingBitPlanes;
  Pixel backingPixel;
  uint8_t saveUnder, mapInstalled, mapState, overrideRedirect;
  XID colormap;
  Mask allEventMasks, yourEventMask;
  uint16_t doNotPropagateMask;
  uint16_t pad;
};
// This record outgrows the 32-byte minimum: 44 - 32 leaves 12 bytes, so its `length` is 3 though
// no list follows.
static_assert(kExactLayout<GetWindowAttributesReply, 44>);

struct GetGeometryReply {
  uint8_t type;
  uint8_t depth;
  uint16_t sequence;
  uint32_t length;
  XID root;
  int16_t x, y;
  uint16_t width, height, borderWidth;
  uint16_t pad;
};
static_assert(kExactLayout<GetGeometryReply, 24>);

struct QueryTreeReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  XID root, parent;
  uint16_t childCount;
  uint16_t pad2;
};
static_assert(kExactLayout<QueryTreeReply, 20>);

struct InternAtomReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  Atom atom;
};
static_assert(kExactLayout<InternAtomReply, 12>);

struct GetPropertyReply {
  uint8_t type;
  uint8_t format;
  uint16_t sequence;
  uint32_t length;
  Atom propertyType;
  // `units` counts items of `format` bits, while `bytesAfter` counts bytes. With format 16, 3
  // units are 6 bytes of data, padded to 8, for a `length` of 2.
  uint32_t bytesAfter, units;
};
static_assert(kExactLayout<GetPropertyReply, 20>);

struct GetSelectionOwnerReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  XID owner;
};
static_assert(kExactLayout<GetSelectionOwnerReply, 12>);

struct QueryPointerReply {
  uint8_t type;
  // When the pointer is on another screen this is 0, `child` is None and the window-relative
  // coordinates are zero; the root coordinates still hold.
  uint8_t sameScreen;
  uint16_t sequence;
  uint32_t length;
  XID root, child;
  int16_t rootX, rootY, winX, winY;
  uint16_t mask;
  uint16_t pad;
};
static_assert(kExactLayout<QueryPointerReply, 28>);

struct GetMotionEventsReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  uint32_t count;
};
static_assert(kExactLayout<GetMotionEventsReply, 12>);

struct TranslateCoordinatesReply {
  uint8_t type;
  uint8_t sameScreen;
  uint16_t sequence;
  uint32_t length;
  XID child;
  int16_t x, y;
};
static_assert(kExactLayout<TranslateCoordinatesReply, 16>);

struct GetInputFocusReply {
  uint8_t type;
  uint8_t revertTo;
  uint16_t sequence;
  uint32_t length;
  XID focus;
};
static_assert(kExactLayout<GetInputFocusReply, 12>);

struct QueryKeymapReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  // One bit for each of 256 key codes: code n is bit n % 8, from the lowest, of byte n / 8, so
  // code 38 is bit 6 of byte 4. The array runs past byte 32 of the record, which makes `length` 2.
  std::array<uint8_t, 32> keys;
};
static_assert(kExactLayout<QueryKeymapReply, 40>);

struct QueryFontReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  FontInfo info;
  // The CharInfo records come after the font's properties. Past the 32nd byte stand 28 of this
  // record, 8 for each property and 12 for each character: 2 properties and 95 characters give a
  // `length` of 7 + 4 + 285 = 296.
  uint32_t charInfoCount;
};
static_assert(kExactLayout<QueryFontReply, 60>);

struct QueryTextExtentsReply {
  uint8_t type;
  uint8_t drawDirection;
  uint16_t sequence;
  uint32_t length;
  int16_t fontAscent, fontDescent, overallAscent, overallDescent;
  int32_t overallWidth, overallLeft, overallRight;
};
static_assert(kExactLayout<QueryTextExtentsReply, 28>);

struct ListFontsWithInfoReply {
  uint8_t type;
  // One request brings a series of these replies, and a zero here marks the last of them, so a
  // font with an empty name can't be told from the end.
  uint8_t nameLength;
  uint16_t sequence;
  uint32_t length;
  FontInfo info;
  uint32_t repliesHint;
};
static_assert(kExactLayout<ListFontsWithInfoReply, 60>);

struct GetImageReply {
  uint8_t type;
  uint8_t depth;
  uint16_t sequence;
  uint32_t length;
  VisualID visual;
};
static_assert(kExactLayout<GetImageReply, 12>);

struct AllocColorReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  Rgb color;
  uint16_t pad2;
  Pixel pixel;
};
static_assert(kExactLayout<AllocColorReply, 20>);

struct AllocNamedColorReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  Pixel pixel;
  Rgb exact, screen;
};
static_assert(kExactLayout<AllocNamedColorReply, 24>);

struct AllocColorCellsReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  // The pixels follow first and the masks after them, 4 bytes apiece, so `length` is the sum of
  // the two counts.
  uint16_t pixelCount, maskCount;
};
static_assert(kExactLayout<AllocColorCellsReply, 12>);

struct AllocColorPlanesReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  uint16_t pixelCount;
  uint16_t pad2;
  Mask redMask, greenMask, blueMask;
};
static_assert(kExactLayout<AllocColorPlanesReply, 24>);

struct LookupColorReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  Rgb exact, screen;
};
static_assert(kExactLayout<LookupColorReply, 20>);

struct QueryBestSizeReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  uint16_t width, height;
};
static_assert(kExactLayout<QueryBestSizeReply, 12>);

struct QueryExtensionReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  uint8_t present, majorOpcode, firstEvent, firstError;
};
static_assert(kExactLayout<QueryExtensionReply, 12>);

struct GetKeyboardControlReply {
  uint8_t type;
  uint8_t globalAutoRepeat;
  uint16_t sequence;
  uint32_t length;
  Mask ledMask;
  uint8_t keyClickPercent, bellPercent;
  uint16_t bellPitch, bellDuration;
  uint16_t pad;
  // The bits are numbered as in QueryKeymapReply. With them the record is 52 bytes, for a `length`
  // of 5.
  std::array<uint8_t, 32> autoRepeats;
};
static_assert(kExactLayout<GetKeyboardControlReply, 52>);

struct GetPointerControlReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  uint16_t numerator, denominator, threshold;
  uint16_t pad2;
};
static_assert(kExactLayout<GetPointerControlReply, 16>);

struct GetScreenSaverReply {
  uint8_t type;
  uint8_t pad;
  uint16_t sequence;
  uint32_t length;
  // Unsigned here but signed in SetScreenSaver, where -1 asks for the default: a reply tells the
  // value in force.
  uint16_t timeout, interval;
  uint8_t preferBlanking, allowExposures;
  uint16_t pad2;
};
static_assert(kExactLayout<GetScreenSaverReply, 16>);

struct ListHostsReply {
  uint8_t type;
  uint8_t enabled;
  uint16_t sequence;
  uint32_t length;
  uint16_t count;
  uint16_t pad;
};
static_assert(kExactLayout<ListHostsReply, 12>);

}  // namespace quorix::wire

#endif  // QUORIX_INCLUDE_WIRE_REPLIES_H
