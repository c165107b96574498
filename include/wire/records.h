// The small records that the core protocol's requests and replies carry in lists, and the connection set-up.

#ifndef QUORIX_INCLUDE_WIRE_RECORDS_H
#define QUORIX_INCLUDE_WIRE_RECORDS_H

#include <array>
#include <type_traits>

#include "include/basics.h"

namespace quorix::wire {

// A record is exactly its bytes on the wire: the stated size, with no padding of the compiler's own.
template <class Record, size_t size>
constexpr bool kExactLayout = sizeof(Record) == size&& std::has_unique_object_representations_v<Record>;

struct Point {
  int16_t x, y;
};
static_assert(kExactLayout<Point, 4>);

struct Segment {
  int16_t x1, y1, x2, y2;
};
static_assert(kExactLayout<Segment, 8>);

struct Rectangle {
  int16_t x, y;
  uint16_t width, height;
};
static_assert(kExactLayout<Rectangle, 8>);

// Angles are in 64ths of a degree.
struct Arc {
  int16_t x, y;
  uint16_t width, height;
  int16_t angle1, angle2;
};
static_assert(kExactLayout<Arc, 12>);

struct Char2B {
  uint8_t row, column;
};
static_assert(kExactLayout<Char2B, 2>);

inline constexpr uint16_t kFullIntensity = 0xFFFF;

// Each intensity runs from 0 to kFullIntensity.
struct Rgb {
  uint16_t red, green, blue;
};
static_assert(kExactLayout<Rgb, 6>);

// A value of fewer bits, spread over the whole scale so that all its ones are full intensity too: an 8-bit v stands
// for v x 257, a 4-bit one for v x 4369. Its own bits are the top ones of the result.
constexpr uint16_t ScaledIntensity(uint32_t value, int bits) {
  const uint32_t top = (uint32_t{1} << bits) - 1;
  return static_cast<uint16_t>((value < top ? value : top) * kFullIntensity / top);
}

struct ColorItem {
  Pixel pixel;
  uint16_t red, green, blue;
  uint8_t flags;
  uint8_t pad;
};
static_assert(kExactLayout<ColorItem, 12>);

struct QueriedColor {
  Rgb color;
  uint16_t pad;
};
static_assert(kExactLayout<QueriedColor, 8>);

struct CharInfo {
  int16_t leftSideBearing, rightSideBearing, characterWidth, ascent, descent;
  uint16_t attributes;
};
static_assert(kExactLayout<CharInfo, 12>);

struct FontProp {
  Atom name;
  uint32_t value;
};
static_assert(kExactLayout<FontProp, 8>);

// What QueryFont and ListFontsWithInfo both tell of a font.
struct FontInfo {
  CharInfo minBounds;
  uint32_t pad;
  CharInfo maxBounds;
  uint32_t pad2;
  uint16_t minCharOrByte2, maxCharOrByte2, defaultChar, propertyCount;
  uint8_t drawDirection, minByte1, maxByte1, allCharsExist;
  int16_t fontAscent, fontDescent;
};
static_assert(kExactLayout<FontInfo, 48>);

// Followed by the address, padded to four bytes.
struct HostEntry {
  uint8_t family;
  uint8_t pad;
  uint16_t length;
};
static_assert(kExactLayout<HostEntry, 4>);

struct TimeCoord {
  uint32_t time;
  int16_t x, y;
};
static_assert(kExactLayout<TimeCoord, 8>);

// Followed by the authorisation name and data, each padded to four bytes.
struct ClientPrefix {
  uint8_t byteOrder;
  uint8_t pad;
  uint16_t majorVersion, minorVersion, authNameLength, authDataLength;
  uint16_t pad2;
};
static_assert(kExactLayout<ClientPrefix, 12>);

struct SetupPrefix {
  uint8_t success, reasonLength;
  uint16_t majorVersion, minorVersion, length;
};
static_assert(kExactLayout<SetupPrefix, 8>);

struct Setup {
  uint32_t release;
  XID resourceIdBase, resourceIdMask;
  uint32_t motionBufferSize;
  uint16_t vendorLength, maxRequestLength;
  uint8_t screenCount, formatCount, imageByteOrder, bitmapBitOrder, bitmapScanlineUnit, bitmapScanlinePad;
  KeyCode minKeyCode, maxKeyCode;
  uint32_t pad;
};
static_assert(kExactLayout<Setup, 32>);

struct PixmapFormat {
  uint8_t depth, bitsPerPixel, scanlinePad;
  std::array<uint8_t, 5> pad;
};
static_assert(kExactLayout<PixmapFormat, 8>);

struct ScreenSetup {
  XID root, defaultColormap;
  Pixel whitePixel, blackPixel;
  Mask currentInputMask;
  uint16_t width, height, mmWidth, mmHeight, minInstalledMaps, maxInstalledMaps;
  VisualID rootVisual;
  uint8_t backingStore, saveUnders, rootDepth, depthCount;
};
static_assert(kExactLayout<ScreenSetup, 40>);

struct DepthSetup {
  uint8_t depth;
  uint8_t pad;
  uint16_t visualCount;
  uint32_t pad2;
};
static_assert(kExactLayout<DepthSetup, 8>);

struct VisualSetup {
  VisualID id;
  uint8_t visualClass, bitsPerRGB;
  uint16_t colormapEntries;
  Mask redMask, greenMask, blueMask;
  uint32_t pad;
};
static_assert(kExactLayout<VisualSetup, 24>);

}  // namespace quorix::wire

#endif  // QUORIX_INCLUDE_WIRE_RECORDS_H
