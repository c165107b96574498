#include "server/ddx/win/drawing/copies.h"

#include "server/ddx/win/drawing/fills.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/raster_ops.h"
#include "server/dix/display_hooks.h"
#include "server/dix/windows/visibility.h"
#include "server/mi/windows/exposures.h"

namespace quorix {
namespace {

// The two contexts of a copy, in all planes or in a GC's. The region becomes the destination's clip, so one transfer
// of its extents does all its boxes, in whatever order an overlap calls for.
class RegionCopy {
 public:
  RegionCopy(DrawableRec& source, DrawableRec& destination, const RegionRec& region, int dx, int dy,
             const GCRec* gc = nullptr)
      : record_(gc ? winTargetOf(destination, *gc) : winContextOf(destination)),
        box_(Moved(RectOf(region.extents), -destination.x, -destination.y)),
        start_{region.extents.x1 + dx, region.extents.y1 + dy} {
    record_.selectClip(destination, region);
    if (source.isPixmap() && destination.isPixmap()) second_.emplace(static_cast<PixmapRec&>(source).hBitmap);
    source_ = second_ ? second_->hdc() : winSourceOf(source);
  }

  const winDCCache& record() const { return record_; }

  void transfer(win16::RasterOp rop) const { transferFrom(source_, start_, rop); }

  // The plane goes by way of a colour bitmap that holds nothing else, from which GDI picks out the pixels equal to it.
  void transferPlane(int sourceDepth, Mask bitPlane, win16::RasterOp rop) const {
    const ScratchBitmap isolated(box_.width(), box_.height(), sourceDepth), bits(box_.width(), box_.height(), 1);
    winDCCache scratch;
    scratch.init(isolated.hdc());
    scratch.setSolidBrush(bitPlane);
    scratch.setBitColors(0, bitPlane);
    BitBlt(isolated.hdc(), 0, 0, box_.width(), box_.height(), source_, start_.x, start_.y, win16::MERGECOPY);
    BitBlt(bits.hdc(), 0, 0, box_.width(), box_.height(), isolated.hdc(), 0, 0, win16::SRCCOPY);
    transferFrom(bits.hdc(), {}, rop);
  }

 private:
  void transferFrom(win16::HDC source, win16::POINT start, win16::RasterOp rop) const {
    BitBlt(record_.hdc(), box_.left, box_.top, box_.width(), box_.height(), source, start.x, start.y, rop);
  }

  winDCCache& record_;
  win16::RECT box_;
  win16::POINT start_;
  std::optional<BitmapContext> second_;
  win16::HDC source_;
};

// The part of a box, in root coordinates for a window, where the source has pixels of its own.
RegionRec AvailablePart(DrawableRec& source, const GCRec& gc, BoxRec box) {
  RegionRec part(box);
  WindowRec* window = AsWindow(source);
  if (!window) {
    miIntersect(part, part, RegionRec(source.wholeBox()));
  } else if (gc.subWindowMode == IncludeInferiors) {
    miIntersect(part, part, NotClippedByChildren(*window));
  } else if (!window->clipList.empty()) {
    // What Windows covers leaves the clip list itself, where the exposure code then misses it too. The window's next
    // validation gives it back.
    const RegionRec covered = winCoveredRegion(*window);
    if (!covered.empty()) miSubtract(window->clipList, window->clipList, covered);
    miIntersect(part, part, window->clipList);
  } else {
    return {};
  }
  return part;
}

// Calls `copy(region, dx, dy)` with what can be copied, and answers what is left exposed.
template <class Copy>
RegionRec CopyAndExpose(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& area, Mask plane,
                        Copy copy) {
  if (const WindowRec* window = AsWindow(destination); window && !window->realized) return {};
  const int x = source.x + area.srcX, y = source.y + area.srcY;
  const int dx = x - (destination.x + area.dstX), dy = y - (destination.y + area.dstY);
  RegionRec region = AvailablePart(source, gc, ClampedBox(x, y, x + area.width, y + area.height));
  miTranslateRegion(region, -dx, -dy);
  miIntersect(region, region, DisplayStateOf(gc).compositeClip());
  if (!region.empty()) copy(region, dx, dy);
  return miHandleExposures(source, destination, gc, area, plane);
}

void winSaveAreas(PixmapRec& pixmap, const RegionRec& region, int xorg, int yorg, WindowRec& window) {
  winCopyBoxes(window, pixmap, GXcopy, region, xorg, yorg);
}

void winRestoreAreas(PixmapRec& pixmap, const RegionRec& region, int xorg, int yorg, WindowRec& window) {
  ValidateRegionRects(window, region);
  winCopyBoxes(pixmap, window, GXcopy, region, -xorg, -yorg);
}

}  // namespace

const miBSFuncRec winBSFuncs{.SaveAreas = winSaveAreas, .RestoreAreas = winRestoreAreas};

void winCopyBoxes(DrawableRec& source, DrawableRec& destination, uint8_t alu, const RegionRec& region, int dx, int dy) {
  if (!region.empty()) RegionCopy(source, destination, region, dx, dy).transfer(winBltRop(alu));
}

RegionRec winCopyArea(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy) {
  return CopyAndExpose(source, destination, gc, copy, 0, [&](const RegionRec& region, int dx, int dy) {
    RegionCopy(source, destination, region, dx, dy, &gc).transfer(winBltRop(gc.alu));
  });
}

RegionRec winCopyPlane(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy,
                       Mask bitPlane) {
  return CopyAndExpose(source, destination, gc, copy, bitPlane, [&](const RegionRec& region, int dx, int dy) {
    const RegionCopy contexts(source, destination, region, dx, dy, &gc);
    const win16::RasterOp rop = PrepareTwoColorTransfer(contexts.record(), gc);
    if (source.depth != 1) {
      contexts.transferPlane(source.depth, bitPlane, rop);
    } else if (bitPlane == 1) {
      contexts.transfer(rop);
    }
  });
}

}  // namespace quorix
