// A graphics context, and the two tables through which the core reaches whoever draws. The backing store puts tables
// of its own in front of the display layer's.

#ifndef QUORIX_INCLUDE_GC_H
#define QUORIX_INCLUDE_GC_H

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "include/drawable.h"
#include "include/layer_slot.h"
#include "include/wire/constants.h"

namespace quorix {

struct FontRec;
struct GCRec;

// A run of pixels in one row, in the drawable's coordinates.
struct Span {
  int x, y, width;
};

// A copy of width x height pixels, each corner in its own drawable's coordinates.
struct CopyGeometry {
  int srcX, srcY, width, height, dstX, dstY;
};

struct ImageData {
  int depth, x, y, width, height, leftPad;
  uint8_t format;
  Bytes bits;  // Rows padded to 32 bits; the caller has checked that all are there.
};

struct GCFuncs {
  void (*ValidateGC)(GCRec&, Mask changes, DrawableRec&);
};

// Coordinates are the drawable's own. The GC has been validated against the drawable.
struct GCOps {
  void (*FillSpans)(DrawableRec&, GCRec&, std::span<const Span>);
  void (*PutImage)(DrawableRec&, GCRec&, const ImageData&);
  // Both answer the part of the destination whose source was not available.
  RegionRec (*CopyArea)(DrawableRec& source, DrawableRec& destination, GCRec&, const CopyGeometry&);
  RegionRec (*CopyPlane)(DrawableRec& source, DrawableRec& destination, GCRec&, const CopyGeometry&, Mask bitPlane);
  void (*PolyPoint)(DrawableRec&, GCRec&, uint8_t mode, std::span<const DDXPointRec>);
  void (*Polylines)(DrawableRec&, GCRec&, uint8_t mode, std::span<const DDXPointRec>);
  void (*PolySegment)(DrawableRec&, GCRec&, std::span<const wire::Segment>);
  void (*PolyRectangle)(DrawableRec&, GCRec&, std::span<const wire::Rectangle>);
  void (*PolyArc)(DrawableRec&, GCRec&, std::span<const wire::Arc>);
  void (*FillPolygon)(DrawableRec&, GCRec&, uint8_t shape, uint8_t mode, std::span<const DDXPointRec>);
  void (*PolyFillRect)(DrawableRec&, GCRec&, std::span<const wire::Rectangle>);
  void (*PolyFillArc)(DrawableRec&, GCRec&, std::span<const wire::Arc>);
  // Both answer the x after the text.
  int (*PolyText8)(DrawableRec&, GCRec&, int x, int y, Bytes);
  int (*PolyText16)(DrawableRec&, GCRec&, int x, int y, std::span<const wire::Char2B>);
  void (*ImageText8)(DrawableRec&, GCRec&, int x, int y, Bytes);
  void (*ImageText16)(DrawableRec&, GCRec&, int x, int y, std::span<const wire::Char2B>);
  // Draws the GC's fill where the bitmap's top-left width x height pixels, placed at (x, y), are 1.
  void (*PushPixels)(GCRec&, PixmapRec& bitmap, DrawableRec&, int width, int height, int x, int y);
};

inline constexpr Mask kAllGCComponents = (GCArcMode << 1) - 1;
inline constexpr Mask kClipComponents = GCClipXOrigin | GCClipYOrigin | GCClipMask | GCSubwindowMode;
inline constexpr uint32_t GC_CHANGE_SERIAL_BIT = 0x80000000;

// The components that a client sets, at their defaults.
struct GCState {
  uint8_t alu = GXcopy;
  Mask planemask = ~Mask{0};
  Pixel fgPixel = 0;
  Pixel bgPixel = 1;
  uint16_t lineWidth = 0;
  uint8_t lineStyle = LineSolid;
  uint8_t capStyle = CapButt;
  uint8_t joinStyle = JoinMiter;
  uint8_t fillStyle = FillSolid;
  uint8_t fillRule = EvenOddRule;
  uint8_t arcMode = ArcPieSlice;
  PixelOrPixmap tile;
  std::shared_ptr<PixmapRec> stipple;
  DDXPointRec patOrg{};
  std::shared_ptr<FontRec> font;
  uint8_t subWindowMode = ClipByChildren;
  bool graphicsExposures = true;
  DDXPointRec clipOrg{};
  std::optional<RegionRec> clientClip;  // Relative to clipOrg. A clip mask becomes a region when it is set.
  uint16_t dashOffset = 0;
  std::vector<uint8_t> dash = {4, 4};
};

struct GCRec : GCState {
  ScreenRec* pScreen = nullptr;
  uint8_t depth = 0;

  Mask stateChanges = kAllGCComponents;          // What changed since the last validation.
  uint32_t serialNumber = GC_CHANGE_SERIAL_BIT;  // That of the drawable last validated against.

  const GCFuncs* funcs = nullptr;
  const GCOps* ops = nullptr;
  LayerSlot displayPrivate;
  LayerSlot backingPrivate;

  // Follows every direct change of a component, so that the next drawing validates it.
  void changed(Mask components) {
    stateChanges |= components;
    serialNumber |= GC_CHANGE_SERIAL_BIT;
  }
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_GC_H
