/*
 * Turns rectangles, spans and polygons into GDI fills. Rectangles and spans become boxes for
 * FillBoxes, where the fill kind stored at validation picks either a brush or repeated transfers
 * from the tile or stipple through a Tiler. Polygons go to GDI only when a brush can fill them,
 * and otherwise to the machine-independent routine. The GC must already be validated against the
 * drawable, because its clip, patterns and fill kind are read from there.
 */
#include "server/ddx/win/drawing/fills.h"

#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/gdi_lists.h"
#include "server/ddx/win/drawing/patterns.h"
#include "server/ddx/win/drawing/raster_ops.h"
#include "server/ddx/win/screen/screen.h"
#include "server/mi/drawing.h"

namespace quorix {
namespace {

using win16::RECT;

// Brings negative values into 0 to period - 1, since C++ remainders keep the sign: Wrapped(-3, 8)
// is 5, not -3.
int Wrapped(int value, int period) { return (value % period + period) % period; }

// Covers boxes with copies of a bitmap whose corner lies on the GC's pattern origin.
class Tiler {
 public:
  Tiler(const winDCCache& record, const DrawableRec& drawable, const GCRec& gc)
      : hdc_(record.hdc()), limits_(ClipBounds(drawable, gc)), origin_(gc.patOrg) {}

  // The bitmap's own size is the period, so it must hold whole repeats of the pattern. Cutting to
  // the clip's extents only saves transfers; it does not follow the clip's shape.
  void cover(std::span<const RECT> boxes, win16::HBITMAP bitmap, win16::RasterOp rop) const {
    const auto size = GetObject(bitmap);
    if (!size) return;
    const BitmapContext source(bitmap);
    for (const RECT& box : boxes)
      winTileRect(Intersection(box, limits_), source.hdc(), {size->bmWidth, size->bmHeight}, rop);
  }

  int64_t visibleArea(std::span<const RECT> boxes) const {
    int64_t area = 0;
    for (const RECT& box : boxes) {
      if (const RECT part = Intersection(box, limits_); !part.empty()) area += int64_t{part.width()} * part.height();
    }
    return area;
  }

 private:
  // Only the first row and column of copies can start inside the tile. With a box from 10 to 30,
  // origin 4 and width 16, the column starts at 6, so one copy covers 10 to 20 and the next 20 to
  // 30. Each step uses the old row or column before resetting it.
  void winTileRect(const RECT& box, win16::HDC source, win16::SIZE size, win16::RasterOp rop) const {
    if (box.empty()) return;
    const int firstColumn = Wrapped(box.left - origin_.x, size.cx);
    for (int y = box.top, row = Wrapped(y - origin_.y, size.cy); y < box.bottom; y += size.cy - row, row = 0) {
      const int height = std::min(size.cy - row, box.bottom - y);
      for (int x = box.left, column = firstColumn; x < box.right; x += size.cx - column, column = 0) {
        BitBlt(hdc_, x, y, std::min(size.cx - column, box.right - x), height, source, column, row, rop);
      }
    }
  }

  win16::HDC hdc_;
  RECT limits_;
  DDXPointRec origin_;
};

void FillWithTile(const Tiler& tiler, const GCRec& gc, std::span<const RECT> boxes) {
  // A small tile is first repeated into a larger one, once the area is enough to pay for that.
  constexpr win16::SIZE kRoom{256, 64};
  const PixmapRec& tile = *gc.tile.pixmap;
  // The threshold is 256 * 64 = 16384 visible pixels: a 16 by 16 tile is repeated for a box of 200
  // by 100, but not for one of 100 by 100.
  const bool pays =
      tile.width <= kRoom.cx / 2 && tile.height <= kRoom.cy && tiler.visibleArea(boxes) > kRoom.cx * kRoom.cy;
  const auto larger = pays ? Repeated(tile, kRoom) : win16::Owned<win16::HBITMAP>();
  tiler.cover(boxes, larger ? larger.get() : tile.hBitmap, winBltRop(gc.alu));
}

win16::HBITMAP StippleSource(const GCRec& gc) {
  const win16::HBITMAP strip = DisplayStateOf(gc).stippleStrip;
  return strip ? strip : gc.stipple->hBitmap;
}

}  // namespace

win16::RasterOp PrepareTwoColorTransfer(const winDCCache& record, const GCRec& gc) {
  if (!record.monochrome()) {
    record.setBitColors(gc.bgPixel, gc.fgPixel);
    return winBltRop(gc.alu);
  }
  // Between monochrome bitmaps GDI ignores the colours, so they become part of the operation.
  return RopOf(gc.alu, (gc.fgPixel & 1 ? kSourceColumn : 0) | (gc.bgPixel & 1 ? ~kSourceColumn : 0));
}

void winSelectFillBrush(winDCCache& record, const GCRec& gc, Pixel ink) {
  const winGCPrivRec& state = DisplayStateOf(gc);
  switch (state.fillKind) {
    case winFillKind::TilePixel:
      return record.setSolidBrush(gc.tile.pixel);
    case winFillKind::TileBrush:
      record.setBitColors(0, 1);  // A tile of depth 1 makes a monochrome brush.
      return record.setPatternBrush(state.tilePattern, gc.patOrg);
    case winFillKind::OpaqueStippleBrush:
      record.setBitColors(gc.bgPixel, gc.fgPixel);
      return record.setPatternBrush(state.stipplePattern, gc.patOrg);
    // Solid also stands for a missing stipple and for an opaque stipple whose two colours are
    // equal. This is the only case that uses `ink`.
    default:
      return record.setSolidBrush(ink);
  }
}

void FillBoxes(winDCCache& record, const DrawableRec& drawable, const GCRec& gc, std::span<const RECT> boxes,
               Pixel ink) {
  const winGCPrivRec& state = DisplayStateOf(gc);
  if (state.fillsWithBrush()) {
    winSelectFillBrush(record, gc, ink);
    PolyPatBlt(record.hdc(), boxes, winPatBltRop(gc.alu));
    return;
  }
  const Tiler tiler(record, drawable, gc);
  if (state.fillKind == winFillKind::TileBlt) {
    FillWithTile(tiler, gc, boxes);
  } else if (state.fillKind == winFillKind::StippleBlt) {
    // The brush carries the ink, while the stipple's bits widen to all planes or none and so act
    // as a mask.
    record.setSolidBrush(ink);
    record.setBitColors(0, winScreenMask);
    tiler.cover(boxes, StippleSource(gc), winStippleRop(gc.alu));
  } else {
    tiler.cover(boxes, StippleSource(gc), PrepareTwoColorTransfer(record, gc));
  }
}

void winPolyFillRect(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles) {
  if (!HasPlanes(gc)) return;
  const auto toBox = [](wire::Rectangle r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; };
  // The boxes lie in storage shared by every RECT list, so FillBoxes must not cause another such
  // list to be made while it reads them.
  FillBoxes(winBeginDrawing(drawable, gc), drawable, gc, ListOf<RECT>(rectangles, toBox));
}

void winFillSpans(DrawableRec& drawable, GCRec& gc, std::span<const Span> spans) {
  if (gc.planemask == 0 || spans.empty()) return;
  const auto toBox = [](Span span) { return RECT{span.x, span.y, span.x + span.width, span.y + 1}; };
  FillBoxes(winBeginDrawing(drawable, gc), drawable, gc, ListOf<RECT>(spans, toBox));
}

void winFillPolygon(DrawableRec& drawable, GCRec& gc, uint8_t shape, uint8_t mode,
                    std::span<const DDXPointRec> points) {
  if (!HasPlanes(gc)) return;
  if (!DisplayStateOf(gc).fillsWithBrush()) return miFillPolygon(drawable, gc, shape, mode, points);
  winDCCache& record = winBeginDrawing(drawable, gc);
  // Polygon takes no raster operation argument, so the function is set on the context. It also
  // outlines with the selected pen, hence the null pen.
  record.setFunction(gc.alu);
  winSelectFillBrush(record, gc);
  SelectObject(record.hdc(), GetStockObject(win16::NULL_PEN));
  SetPolyFillMode(record.hdc(), gc.fillRule == WindingRule ? win16::WINDING : win16::ALTERNATE);
  Polygon(record.hdc(), AbsolutePointList(mode, points));
}

}  // namespace quorix
