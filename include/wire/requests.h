// The core protocol's requests. `Item` is the type of the list that follows a request of variable length.

#ifndef QUORIX_INCLUDE_WIRE_REQUESTS_H
#define QUORIX_INCLUDE_WIRE_REQUESTS_H

#include "include/wire/events.h"
#include "include/wire/records.h"

namespace quorix::wire {

// The head of every request, and the whole of those that carry at most one byte.
struct RequestHeader {
  uint8_t opcode;
  uint8_t data;
  // Requests count their whole size here in 4-byte units, header included, unlike replies. A list
  // without a count of its own gets its number of items from this: what is left after the fixed
  // record, divided by the size of `Item`.
  uint16_t length;
};
static_assert(kExactLayout<RequestHeader, 4>);

// The requests that name one resource or atom and carry at most one byte.
struct ResourceRequest {
  uint8_t opcode;
  uint8_t data;
  uint16_t length;
  XID id;
};
static_assert(kExactLayout<ResourceRequest, 8>);

struct CreateWindow {
  using Item = uint32_t;
  uint8_t opcode;
  uint8_t depth;
  uint16_t length;
  XID window, parent;
  int16_t x, y;
  uint16_t width, height, borderWidth, windowClass;
  VisualID visual;
  // One 4-byte value follows for each set bit, lowest bit first, even for attributes that need a
  // single byte. The record is 8 units long, so a mask with 2 bits set calls for a `length` of 10.
  Mask mask;
};
static_assert(kExactLayout<CreateWindow, 32>);

struct ChangeWindowAttributes {
  using Item = uint32_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window;
  Mask mask;
};
static_assert(kExactLayout<ChangeWindowAttributes, 12>);

struct ReparentWindow {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window, parent;
  int16_t x, y;
};
static_assert(kExactLayout<ReparentWindow, 16>);

struct ConfigureWindow {
  using Item = uint32_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window;
  uint16_t mask;
  uint16_t pad2;
};
static_assert(kExactLayout<ConfigureWindow, 12>);

struct InternAtom {
  using Item = char;
  uint8_t opcode;
  uint8_t onlyIfExists;
  uint16_t length;
  // Bytes in the name without its padding. A name of 7 takes 8 on the wire, which makes `length` 2
  // + 2 = 4, so this field alone tells where the name ends.
  uint16_t nameLength;
  uint16_t pad;
};
static_assert(kExactLayout<InternAtom, 8>);

// The data is a list of 8-, 16- or 32-bit units, by `format`.
struct ChangeProperty {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t mode;
  uint16_t length;
  XID window;
  Atom property, type;
  uint8_t format;
  std::array<uint8_t, 3> pad;
  // Counts units of `format` bits, not bytes, though `Item` is a byte: 3 units at format 16 are 6
  // bytes, padded to 8. At format 32 a count of 0x40000000 makes 2^32 bytes, which wraps to 0 in
  // 32-bit arithmetic, so the size needs a wider type before it is compared with `length`.
  uint32_t units;
};
static_assert(kExactLayout<ChangeProperty, 24>);

struct DeleteProperty {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window;
  Atom property;
};
static_assert(kExactLayout<DeleteProperty, 12>);

struct GetProperty {
  uint8_t opcode;
  uint8_t deleteAfter;
  uint16_t length;
  XID window;
  Atom property, type;
  // Both are in 4-byte units whatever the property's format: an offset of 2 starts at byte 8, and
  // a length of 3 allows 12 bytes.
  uint32_t longOffset, longLength;
};
static_assert(kExactLayout<GetProperty, 24>);

struct SetSelectionOwner {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window;
  Atom selection;
  uint32_t time;
};
static_assert(kExactLayout<SetSelectionOwner, 16>);

struct ConvertSelection {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID requestor;
  Atom selection, target, property;
  uint32_t time;
};
static_assert(kExactLayout<ConvertSelection, 24>);

// The event's body keeps the client's byte order: only its type tells how to swap it.
struct SendEvent {
  uint8_t opcode;
  uint8_t propagate;
  uint16_t length;
  XID destination;
  Mask eventMask;
  Event event;
};
static_assert(kExactLayout<SendEvent, 44>);

struct GrabPointer {
  uint8_t opcode;
  uint8_t ownerEvents;
  uint16_t length;
  XID grabWindow;
  uint16_t eventMask;
  uint8_t pointerMode, keyboardMode;
  XID confineTo, cursor;
  uint32_t time;
};
static_assert(kExactLayout<GrabPointer, 24>);

// UngrabPointer, UngrabKeyboard and AllowEvents.
struct TimeRequest {
  uint8_t opcode;
  uint8_t mode;
  uint16_t length;
  uint32_t time;
};
static_assert(kExactLayout<TimeRequest, 8>);

struct GrabButton {
  uint8_t opcode;
  uint8_t ownerEvents;
  uint16_t length;
  XID grabWindow;
  uint16_t eventMask;
  uint8_t pointerMode, keyboardMode;
  XID confineTo, cursor;
  // 0 stands for any button, as 0x8000 in `modifiers` stands for any combination of modifiers.
  uint8_t button;
  uint8_t pad;
  uint16_t modifiers;
};
static_assert(kExactLayout<GrabButton, 24>);

// UngrabButton and UngrabKey.
struct UngrabDetail {
  uint8_t opcode;
  uint8_t detail;
  uint16_t length;
  XID grabWindow;
  uint16_t modifiers;
  uint16_t pad;
};
static_assert(kExactLayout<UngrabDetail, 12>);

struct ChangeActivePointerGrab {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID cursor;
  uint32_t time;
  uint16_t eventMask;
  uint16_t pad2;
};
static_assert(kExactLayout<ChangeActivePointerGrab, 16>);

struct GrabKeyboard {
  uint8_t opcode;
  uint8_t ownerEvents;
  uint16_t length;
  XID grabWindow;
  uint32_t time;
  uint8_t pointerMode, keyboardMode;
  uint16_t pad;
};
static_assert(kExactLayout<GrabKeyboard, 16>);

struct GrabKey {
  uint8_t opcode;
  uint8_t ownerEvents;
  uint16_t length;
  XID grabWindow;
  uint16_t modifiers;
  KeyCode key;
  uint8_t pointerMode, keyboardMode;
  std::array<uint8_t, 3> pad;
};
static_assert(kExactLayout<GrabKey, 16>);

struct GetMotionEvents {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window;
  uint32_t start, stop;
};
static_assert(kExactLayout<GetMotionEvents, 16>);

struct TranslateCoordinates {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID source, destination;
  int16_t x, y;
};
static_assert(kExactLayout<TranslateCoordinates, 16>);

struct WarpPointer {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID source, destination;
  int16_t srcX, srcY;
  // A zero width or height reaches from `srcX` or `srcY` to the far edge of the source window. The
  // rectangle matters when `source` is not None: the pointer then moves only if it is inside.
  uint16_t srcWidth, srcHeight;
  int16_t dstX, dstY;
};
static_assert(kExactLayout<WarpPointer, 24>);

struct SetInputFocus {
  uint8_t opcode;
  uint8_t revertTo;
  uint16_t length;
  XID focus;
  uint32_t time;
};
static_assert(kExactLayout<SetInputFocus, 12>);

struct OpenFont {
  using Item = char;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID font;
  uint16_t nameLength;
  uint16_t pad2;
};
static_assert(kExactLayout<OpenFont, 12>);

struct QueryTextExtents {
  using Item = Char2B;
  uint8_t opcode;
  // No field counts the characters. Padding to 4 bytes makes the 2-byte items come out even, and
  // this flag says the last is padding: with `length` 4, 16 - 8 bytes hold 4 items, of which 3
  // count when it is set.
  uint8_t oddLength;
  uint16_t length;
  XID font;
};
static_assert(kExactLayout<QueryTextExtents, 8>);

// ListFonts and ListFontsWithInfo.
struct ListFonts {
  using Item = char;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  uint16_t maxNames, patternLength;
};
static_assert(kExactLayout<ListFonts, 8>);

struct SetFontPath {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  // Counts the paths, not bytes. Each is a length byte followed by that many characters, so the
  // list has to be walked, with every length checked against the bytes left.
  uint16_t count;
  uint16_t pad2;
};
static_assert(kExactLayout<SetFontPath, 8>);

struct CreatePixmap {
  uint8_t opcode;
  uint8_t depth;
  uint16_t length;
  XID pixmap, drawable;
  uint16_t width, height;
};
static_assert(kExactLayout<CreatePixmap, 16>);

struct CreateGC {
  using Item = uint32_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID gc, drawable;
  Mask mask;
};
static_assert(kExactLayout<CreateGC, 16>);

struct ChangeGC {
  using Item = uint32_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID gc;
  Mask mask;
};
static_assert(kExactLayout<ChangeGC, 12>);

struct CopyGC {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID source, destination;
  // Picks the components to copy; unlike the masks of CreateGC and ChangeGC it brings no values
  // after it.
  Mask mask;
};
static_assert(kExactLayout<CopyGC, 16>);

struct SetDashes {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID gc;
  uint16_t dashOffset, count;
};
static_assert(kExactLayout<SetDashes, 12>);

struct SetClipRectangles {
  using Item = Rectangle;
  uint8_t opcode;
  uint8_t ordering;
  uint16_t length;
  XID gc;
  // The rectangles are counted by size: with `length` 7, 28 - 12 bytes hold 2. With `length` 3
  // there are none, and such a list clips away all drawing, which differs from having no clip at
  // all.
  int16_t xOrigin, yOrigin;
};
static_assert(kExactLayout<SetClipRectangles, 12>);

struct ClearArea {
  uint8_t opcode;
  uint8_t exposures;
  uint16_t length;
  XID window;
  int16_t x, y;
  // Zero means up to the window's right or bottom edge, measured from `x` or `y`, not an empty
  // area.
  uint16_t width, height;
};
static_assert(kExactLayout<ClearArea, 16>);

struct CopyArea {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID source, destination, gc;
  int16_t srcX, srcY, dstX, dstY;
  uint16_t width, height;
};
static_assert(kExactLayout<CopyArea, 28>);

struct CopyPlane {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID source, destination, gc;
  int16_t srcX, srcY, dstX, dstY;
  uint16_t width, height;
  Mask bitPlane;
};
static_assert(kExactLayout<CopyPlane, 32>);

// PolyPoint and PolyLine.
struct PolyPoint {
  using Item = Point;
  uint8_t opcode;
  // In the relative mode every point after the first is an offset from the one before it, so the
  // running sum can leave the 16-bit range of Point.
  uint8_t coordinateMode;
  uint16_t length;
  XID drawable, gc;
};
static_assert(kExactLayout<PolyPoint, 12>);

struct PolySegment {
  using Item = Segment;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID drawable, gc;
};
static_assert(kExactLayout<PolySegment, 12>);

struct PolyRectangle {
  using Item = Rectangle;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID drawable, gc;
};
static_assert(kExactLayout<PolyRectangle, 12>);

using PolyFillRectangle = PolyRectangle;

struct PolyArc {
  using Item = Arc;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID drawable, gc;
};
static_assert(kExactLayout<PolyArc, 12>);

using PolyFillArc = PolyArc;

struct FillPoly {
  using Item = Point;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID drawable, gc;
  uint8_t shape, coordinateMode;
  uint16_t pad2;
};
static_assert(kExactLayout<FillPoly, 16>);

struct PutImage {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t format;
  uint16_t length;
  XID drawable, gc;
  uint16_t width, height;
  int16_t x, y;
  // `leftPad` is the number of bits to skip at the start of each scanline in the bitmap and XY
  // formats; it must be 0 for ZPixmap.
  uint8_t leftPad, depth;
  uint16_t pad;
};
static_assert(kExactLayout<PutImage, 24>);

struct GetImage {
  uint8_t opcode;
  uint8_t format;
  uint16_t length;
  XID drawable;
  int16_t x, y;
  uint16_t width, height;
  Mask planeMask;
};
static_assert(kExactLayout<GetImage, 20>);

// PolyText8 and PolyText16.
struct PolyText {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID drawable, gc;
  // What follows is a mixed stream, hence the byte `Item`: a length byte, a signed shift and the
  // characters, or the byte 255 and a 4-byte font id. In that id the most significant byte comes
  // first whatever the client's byte order, and up to 3 bytes at the end may be padding.
  int16_t x, y;
};
static_assert(kExactLayout<PolyText, 16>);

struct ImageText8 {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t count;
  uint16_t length;
  XID drawable, gc;
  int16_t x, y;
};
static_assert(kExactLayout<ImageText8, 16>);

struct ImageText16 {
  using Item = Char2B;
  uint8_t opcode;
  // Counts characters, so the text takes twice as many bytes: 5 characters are 10 bytes, padded to
  // 12, for a `length` of 4 + 3 = 7.
  uint8_t count;
  uint16_t length;
  XID drawable, gc;
  int16_t x, y;
};
static_assert(kExactLayout<ImageText16, 16>);

struct CreateColormap {
  uint8_t opcode;
  uint8_t alloc;
  uint16_t length;
  XID colormap, window;
  VisualID visual;
};
static_assert(kExactLayout<CreateColormap, 16>);

struct CopyColormapAndFree {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID colormap, source;
};
static_assert(kExactLayout<CopyColormapAndFree, 12>);

struct AllocColor {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID colormap;
  Rgb color;
  uint16_t pad2;
};
static_assert(kExactLayout<AllocColor, 16>);

// AllocNamedColor and LookupColor.
struct NamedColor {
  using Item = char;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID colormap;
  uint16_t nameLength;
  uint16_t pad2;
};
static_assert(kExactLayout<NamedColor, 12>);

struct AllocColorCells {
  uint8_t opcode;
  uint8_t contiguous;
  uint16_t length;
  XID colormap;
  uint16_t colors, planes;
};
static_assert(kExactLayout<AllocColorCells, 12>);

struct AllocColorPlanes {
  uint8_t opcode;
  uint8_t contiguous;
  uint16_t length;
  XID colormap;
  uint16_t colors, red, green, blue;
};
static_assert(kExactLayout<AllocColorPlanes, 16>);

struct FreeColors {
  using Item = Pixel;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID colormap;
  Mask planeMask;
};
static_assert(kExactLayout<FreeColors, 12>);

struct StoreColors {
  using Item = ColorItem;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  // A ColorItem is 3 units long, so a `length` of 8 carries (8 - 2) / 3 = 2 of them.
  XID colormap;
};
static_assert(kExactLayout<StoreColors, 8>);

struct StoreNamedColor {
  using Item = char;
  uint8_t opcode;
  uint8_t flags;
  uint16_t length;
  XID colormap;
  Pixel pixel;
  uint16_t nameLength;
  uint16_t pad;
};
static_assert(kExactLayout<StoreNamedColor, 16>);

struct QueryColors {
  using Item = Pixel;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID colormap;
};
static_assert(kExactLayout<QueryColors, 8>);

struct CreateCursor {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID cursor, source, mask;
  Rgb fore, back;
  uint16_t x, y;
};
static_assert(kExactLayout<CreateCursor, 32>);

struct CreateGlyphCursor {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID cursor, sourceFont, maskFont;
  uint16_t sourceChar, maskChar;
  Rgb fore, back;
};
static_assert(kExactLayout<CreateGlyphCursor, 32>);

struct RecolorCursor {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID cursor;
  Rgb fore, back;
};
static_assert(kExactLayout<RecolorCursor, 20>);

struct QueryBestSize {
  uint8_t opcode;
  uint8_t sizeClass;
  uint16_t length;
  XID drawable;
  uint16_t width, height;
};
static_assert(kExactLayout<QueryBestSize, 12>);

struct QueryExtension {
  using Item = char;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  uint16_t nameLength;
  uint16_t pad2;
};
static_assert(kExactLayout<QueryExtension, 8>);

struct ChangeKeyboardMapping {
  using Item = KeySym;
  uint8_t opcode;
  uint8_t keyCodes;
  uint16_t length;
  KeyCode firstKeyCode;
  // The list is `keyCodes` rows of this many KeySyms: 8 codes by 4 make 32 items and a `length` of
  // 34. The largest product, 255 x 255 = 65025, still fits the 16-bit `length`.
  uint8_t keySymsPerKeyCode;
  uint16_t pad;
};
static_assert(kExactLayout<ChangeKeyboardMapping, 8>);

struct GetKeyboardMapping {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  KeyCode firstKeyCode;
  uint8_t count;
  uint16_t pad2;
};
static_assert(kExactLayout<GetKeyboardMapping, 8>);

struct ChangeKeyboardControl {
  using Item = uint32_t;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  Mask mask;
};
static_assert(kExactLayout<ChangeKeyboardControl, 8>);

struct ChangePointerControl {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  // Signed, so that -1 can ask for the default. The two flags that follow say whether the fraction
  // and the threshold are to be taken at all.
  int16_t numerator, denominator, threshold;
  uint8_t doAcceleration, doThreshold;
};
static_assert(kExactLayout<ChangePointerControl, 12>);

struct SetScreenSaver {
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  int16_t timeout, interval;
  uint8_t preferBlanking, allowExposures;
  uint16_t pad2;
};
static_assert(kExactLayout<SetScreenSaver, 12>);

struct ChangeHosts {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t mode;
  uint16_t length;
  uint8_t family;
  uint8_t pad;
  uint16_t addressLength;
};
static_assert(kExactLayout<ChangeHosts, 8>);

struct RotateProperties {
  using Item = Atom;
  uint8_t opcode;
  uint8_t pad;
  uint16_t length;
  XID window;
  uint16_t count;
  // Signed: the values move this many places round the list of atoms, wrapping at `count`. With 3
  // atoms, -1 is the same as 2, but C++ gives -1 % 3 as -1, so the remainder needs `count` added
  // to become an index.
  int16_t positions;
};
static_assert(kExactLayout<RotateProperties, 12>);

struct SetPointerMapping {
  using Item = uint8_t;
  uint8_t opcode;
  uint8_t count;
  uint16_t length;
};
static_assert(kExactLayout<SetPointerMapping, 4>);

struct SetModifierMapping {
  using Item = KeyCode;
  uint8_t opcode;
  // Each of the 8 modifiers has this many key codes, with 0 for an empty place. A value of 2 makes
  // 16 bytes and a `length` of 1 + 4 = 5; a multiple of 8 needs no padding.
  uint8_t keysPerModifier;
  uint16_t length;
};
static_assert(kExactLayout<SetModifierMapping, 4>);

}  // namespace quorix::wire

#endif  // QUORIX_INCLUDE_WIRE_REQUESTS_H
