// The GC operations for a window with saved areas: each draws on the screen and again into the backing pixmap.

#include <algorithm>
#include <tuple>
#include <vector>

#include "server/dix/display_hooks.h"
#include "server/mi/backing_store/backing_gc.h"
#include "server/mi/backing_store/saved_areas.h"
#include "server/mi/backing_store/window_store.h"

namespace quorix {
namespace {

// For the length of one operation the GC is the display layer's alone, so that what the operation draws through the
// GC's other operations is not repeated a second time.
class DoubleDrawing {
 public:
  DoubleDrawing(DrawableRec& drawable, GCRec& gc)
      : store_(*StoreOf(*AsWindow(drawable))),
        pixmap_(store_.pBackingPixmap),
        backingGC_(*BackingOf(gc).pBackingGC),
        funcs_(gc.funcs, BackingOf(gc).wrapFuncs),
        ops_(gc.ops, BackingOf(gc).wrapOps),
        left_(store_.x),
        top_(store_.y) {}

  PixmapRec& pixmap() const { return *pixmap_; }
  GCRec& gc() const { return backingGC_; }

  // From the window's coordinates to the pixmap's.
  int x(int windowX) const { return windowX - left_; }
  int y(int windowY) const { return windowY - top_; }
  // And back.
  RegionRec inWindow(const RegionRec& region) const { return Translated(region, left_, top_); }

  // The list with its first `count` items moved likewise.
  template <class Item>
  std::vector<Item> moved(std::span<const Item> items, size_t count = SIZE_MAX) const {
    std::vector<Item> copy(items.begin(), items.end());
    for (Item& item : std::span(copy).first(std::min(count, copy.size()))) move(item);
    return copy;
  }
  std::vector<DDXPointRec> movedPath(uint8_t mode, std::span<const DDXPointRec> points) const {
    return moved(points, mode == CoordModePrevious ? 1 : points.size());
  }

 private:
  template <class Coordinate>
  void move(Coordinate& itemX, Coordinate& itemY) const {
    itemX = Saturate<Coordinate>(x(itemX));
    itemY = Saturate<Coordinate>(y(itemY));
  }
  void move(wire::Segment& segment) const {
    move(segment.x1, segment.y1);
    move(segment.x2, segment.y2);
  }
  template <class Item>
  void move(Item& item) const {
    move(item.x, item.y);
  }

  const miBSWindowRec& store_;
  std::shared_ptr<PixmapRec> pixmap_;  // A copy may clear the root, which then drops its pixmap.
  GCRec& backingGC_;
  ScopedValue<const GCFuncs*> funcs_;
  ScopedValue<const GCOps*> ops_;
  int left_, top_;
};

template <auto operation, class Item>
void DrawList(DrawableRec& window, GCRec& gc, std::span<const Item> items) {
  const DoubleDrawing store(window, gc);
  (gc.ops->*operation)(window, gc, items);
  (store.gc().ops->*operation)(store.pixmap(), store.gc(), store.moved(items));
}

template <auto operation>
void DrawPath(DrawableRec& window, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  const DoubleDrawing store(window, gc);
  (gc.ops->*operation)(window, gc, mode, points);
  (store.gc().ops->*operation)(store.pixmap(), store.gc(), mode, store.movedPath(mode, points));
}

template <auto operation, class Text>
auto DrawText(DrawableRec& window, GCRec& gc, int x, int y, Text text) {
  const DoubleDrawing store(window, gc);
  (store.gc().ops->*operation)(store.pixmap(), store.gc(), store.x(x), store.y(y), text);
  return (gc.ops->*operation)(window, gc, x, y, text);
}

void miBSFillPolygon(DrawableRec& window, GCRec& gc, uint8_t shape, uint8_t mode, std::span<const DDXPointRec> points) {
  const DoubleDrawing store(window, gc);
  gc.ops->FillPolygon(window, gc, shape, mode, points);
  store.gc().ops->FillPolygon(store.pixmap(), store.gc(), shape, mode, store.movedPath(mode, points));
}

void miBSPutImage(DrawableRec& window, GCRec& gc, const ImageData& image) {
  const DoubleDrawing store(window, gc);
  gc.ops->PutImage(window, gc, image);
  ImageData moved = image;
  moved.x = store.x(image.x);
  moved.y = store.y(image.y);
  store.gc().ops->PutImage(store.pixmap(), store.gc(), moved);
}

void miBSPushPixels(GCRec& gc, PixmapRec& bitmap, DrawableRec& window, int width, int height, int x, int y) {
  const DoubleDrawing store(window, gc);
  gc.ops->PushPixels(gc, bitmap, window, width, height, x, y);
  store.gc().ops->PushPixels(store.gc(), bitmap, store.pixmap(), width, height, store.x(x), store.y(y));
}

struct SourceBox {
  BoxRec box;
  bool inPixmap;
};

// The boxes farthest along the copy's direction come first, so that none is overwritten before it is read.
std::vector<SourceBox> InCopyOrder(const RegionRec& visible, const RegionRec& saved, int dx, int dy) {
  std::vector<SourceBox> boxes;
  for (const BoxRec box : visible.boxes()) boxes.push_back({box, false});
  for (const BoxRec box : saved.boxes()) boxes.push_back({box, true});
  std::ranges::sort(boxes, {}, [dx, dy](const SourceBox& source) {
    return std::tuple(dy > 0 ? -source.box.y1 : source.box.y1, dx > 0 ? -source.box.x1 : source.box.x1);
  });
  return boxes;
}

// To the other side first: the copy within the box's own side may overwrite it.
void CopyToBothSides(const DoubleDrawing& store, WindowRec& window, GCRec& gc, SourceBox source, int dx, int dy,
                     Mask plane) {
  const BoxRec box = source.box;
  const int x = source.inPixmap ? store.x(box.x1) : box.x1;
  const int y = source.inPixmap ? store.y(box.y1) : box.y1;
  const CopyGeometry toWindow{x, y, box.width(), box.height(), box.x1 + dx, box.y1 + dy};
  const CopyGeometry toPixmap{x, y, box.width(), box.height(), store.x(box.x1 + dx), store.y(box.y1 + dy)};
  if (source.inPixmap) {
    CopyThrough(gc, store.pixmap(), window, toWindow, plane);
    CopyThrough(store.gc(), store.pixmap(), store.pixmap(), toPixmap, plane);
  } else {
    CopyThrough(store.gc(), window, store.pixmap(), toPixmap, plane);
    CopyThrough(gc, window, window, toWindow, plane);
  }
}

// A copy within one window, part of whose source is in the pixmap only. Nothing when no part is.
std::optional<RegionRec> miBSDoCopy(const DoubleDrawing& store, WindowRec& window, GCRec& gc, const CopyGeometry& copy,
                                    Mask plane) {
  const RegionRec source(ClampedBox(copy.srcX, copy.srcY, copy.srcX + copy.width, copy.srcY + copy.height));
  // What other programs' windows cover must be read from the pixmap too, and before the copy overwrites it there.
  const RegionRec onShow = Difference(window.clipList, winCoveredRegion(window));
  const RegionRec visible = Intersection(source, Translated(onShow, -window.x, -window.y));
  const RegionRec hidden = Difference(source, visible);
  const RegionRec saved = Intersection(hidden, StoreOf(window)->SavedRegion);
  if (saved.empty()) return std::nullopt;

  const int dx = copy.dstX - copy.srcX;
  const int dy = copy.dstY - copy.srcY;
  {
    const ScopedValue quiet(gc.graphicsExposures, false);
    for (const SourceBox box : InCopyOrder(visible, saved, dx, dy)) {
      CopyToBothSides(store, window, gc, box, dx, dy, plane);
    }
  }

  const RegionRec lost = Intersection(Translated(Difference(hidden, saved), dx, dy), WholeWindow(window));
  if (lost.empty()) return lost;
  const RegionRec onScreen = Intersection(Translated(lost, window.x, window.y), window.clipList);
  window.pScreen->PaintWindowBackground(window, onScreen, WindowPart::Background);
  miBSClearBackingRegion(window, lost);
  return gc.graphicsExposures ? lost : RegionRec();
}

// Answers the parts of the pixmap, in the window's coordinates, that the source had no pixels for. Those take the
// window's background there, as they do on the screen.
RegionRec CopyIntoPixmap(const DoubleDrawing& store, DrawableRec& source, WindowRec& window, const CopyGeometry& copy,
                         Mask plane) {
  CopyGeometry toPixmap = copy;
  toPixmap.dstX = store.x(copy.dstX);
  toPixmap.dstY = store.y(copy.dstY);
  RegionRec lost;
  {
    // Asked for them, the copy answers what it could not fill. The answer goes to no client.
    const ScopedValue answer(store.gc().graphicsExposures, true);
    lost = CopyThrough(store.gc(), source, store.pixmap(), toPixmap, plane);
  }
  RegionRec kept = Intersection(store.inWindow(lost), StoreOf(window)->SavedRegion);
  miBSClearBackingRegion(window, kept);
  return kept;
}

// Parts that the store keeps are reported along with those on the screen.
RegionRec miBSCopyPlane(DrawableRec& source, DrawableRec& window, GCRec& gc, const CopyGeometry& copy, Mask plane) {
  const DoubleDrawing store(window, gc);
  if (&source == &window) {
    if (auto exposed = miBSDoCopy(store, *AsWindow(window), gc, copy, plane)) return std::move(*exposed);
  }
  const RegionRec kept = CopyIntoPixmap(store, source, *AsWindow(window), copy, plane);
  RegionRec exposed = CopyThrough(gc, source, window, copy, plane);
  if (gc.graphicsExposures) miUnion(exposed, exposed, kept);
  return exposed;
}

RegionRec miBSCopyArea(DrawableRec& source, DrawableRec& window, GCRec& gc, const CopyGeometry& copy) {
  return miBSCopyPlane(source, window, gc, copy, 0);
}

}  // namespace

const GCOps miBSGCOps = {
    .FillSpans = DrawList<&GCOps::FillSpans, Span>,
    .PutImage = miBSPutImage,
    .CopyArea = miBSCopyArea,
    .CopyPlane = miBSCopyPlane,
    .PolyPoint = DrawPath<&GCOps::PolyPoint>,
    .Polylines = DrawPath<&GCOps::Polylines>,
    .PolySegment = DrawList<&GCOps::PolySegment, wire::Segment>,
    .PolyRectangle = DrawList<&GCOps::PolyRectangle, wire::Rectangle>,
    .PolyArc = DrawList<&GCOps::PolyArc, wire::Arc>,
    .FillPolygon = miBSFillPolygon,
    .PolyFillRect = DrawList<&GCOps::PolyFillRect, wire::Rectangle>,
    .PolyFillArc = DrawList<&GCOps::PolyFillArc, wire::Arc>,
    .PolyText8 = DrawText<&GCOps::PolyText8, Bytes>,
    .PolyText16 = DrawText<&GCOps::PolyText16, std::span<const wire::Char2B>>,
    .ImageText8 = DrawText<&GCOps::ImageText8, Bytes>,
    .ImageText16 = DrawText<&GCOps::ImageText16, std::span<const wire::Char2B>>,
    .PushPixels = miBSPushPixels,
};

}  // namespace quorix
