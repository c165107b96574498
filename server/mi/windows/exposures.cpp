#include "server/mi/windows/exposures.h"

#include <vector>

#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/windows/visibility.h"

namespace quorix {
namespace {

// Past this many boxes a client repaints the extents sooner than it would the pieces.
constexpr size_t RECTLIMIT = 25;

// One event for each box of the region, moved by (-dx, -dy), with the counts running down to 0.
template <class Record>
std::vector<xEvent> EventsForBoxes(Record record, const RegionRec& region, int dx, int dy) {
  const auto boxes = region.boxes();
  std::vector<xEvent> events;
  events.reserve(boxes.size());
  for (const BoxRec box : boxes) {
    record.x = box.x1 - dx;
    record.y = box.y1 - dy;
    record.width = box.width();
    record.height = box.height();
    record.count = Saturate<uint16_t>(boxes.size() - events.size() - 1);
    events.push_back(MakeEvent(record));
  }
  return events;
}

// Where the drawable has pixels for the GC, in its own coordinates.
RegionRec ClipOf(DrawableRec& drawable, const GCRec& gc) {
  const WindowRec* window = AsWindow(drawable);
  if (!window) return RegionRec(drawable.wholeBox());
  const bool inferiors = gc.subWindowMode == IncludeInferiors;
  return Translated(inferiors ? NotClippedByChildren(*window) : window->clipList, -window->x, -window->y);
}

bool IsWhollyAvailable(DrawableRec& source, const GCRec& gc, BoxRec box) {
  const WindowRec* window = AsWindow(source);
  if (!window || gc.subWindowMode == IncludeInferiors) return miRectIn(ClipOf(source, gc), box) == Overlap::In;
  // Every scroll of a terminal comes this way, so the clip list is not copied.
  const BoxRec inRoot = ClampedBox(box.x1 + source.x, box.y1 + source.y, box.x2 + source.x, box.y2 + source.y);
  return miRectIn(window->clipList, inRoot) == Overlap::In;
}

// The box is in the window's coordinates.
void ClearStoreUnder(WindowRec& window, BoxRec box) {
  if (!window.backStorage || box.empty()) return;
  window.pScreen->ClearBackingStore(window, box.x1, box.y1, box.width(), box.height(), false);
}

void RepaintAfterCopy(WindowRec& window, const GCRec& gc, RegionRec& exposed) {
  const bool useExtents = gc.graphicsExposures && exposed.boxes().size() > RECTLIMIT;
  if (useExtents) {
    exposed = RegionRec(exposed.extents);
    ClearStoreUnder(window, exposed.extents);
  }
  if (window.backgroundState == BackgroundState::None) return;
  RegionRec inRoot = Translated(exposed, window.x, window.y);
  if (useExtents) miIntersect(inRoot, inRoot, window.clipList);
  window.pScreen->PaintWindowBackground(window, inRoot, WindowPart::Background);
}

}  // namespace

RegionRec miHandleExposures(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy,
                            Mask plane) {
  WindowRec* sourceWindow = AsWindow(source);
  const bool sourceHasStore = sourceWindow && sourceWindow->backStorage;
  if (!gc.graphicsExposures && destination.isPixmap() && !sourceHasStore) return {};

  const BoxRec sourceBox = ClampedBox(copy.srcX, copy.srcY, copy.srcX + copy.width, copy.srcY + copy.height);
  if (IsWhollyAvailable(source, gc, sourceBox)) return {};
  RegionRec missing = Difference(RegionRec(sourceBox), ClipOf(source, gc));
  if (sourceHasStore) source.pScreen->ExposeCopy(*sourceWindow, destination, gc, missing, copy, plane);

  // Reckoned from what was copied, since the source may reach past the 16-bit plane where the destination does not.
  const RegionRec copied =
      Translated(Difference(RegionRec(sourceBox), missing), copy.dstX - copy.srcX, copy.dstY - copy.srcY);
  const RegionRec target(ClampedBox(copy.dstX, copy.dstY, copy.dstX + copy.width, copy.dstY + copy.height));
  RegionRec exposed = Intersection(Difference(target, copied), ClipOf(destination, gc));
  if (WindowRec* window = AsWindow(destination)) RepaintAfterCopy(*window, gc, exposed);
  return gc.graphicsExposures ? exposed : RegionRec();
}

void miSendGraphicsExpose(ClientRec& client, const RegionRec& region, XID drawable, uint8_t major, uint16_t minor) {
  if (region.empty()) {
    const wire::NoExposeEvent event{.type = NoExpose, .drawable = drawable, .minorOpcode = minor, .majorOpcode = major};
    SendEventToClient(&client, event);
    return;
  }
  const wire::GraphicsExposeEvent event{
      .type = GraphicsExpose, .drawable = drawable, .minorOpcode = minor, .majorOpcode = major};
  TryClientEvents(&client, EventsForBoxes(event, region, 0, 0));
}

void miSendExposures(WindowRec& window, const RegionRec& region, int dx, int dy) {
  if (region.empty()) return;
  // The client is about to repaint this, so Windows need not ask for it again.
  ValidateRegionRects(window, Translated(region, window.x - dx, window.y - dy));
  DeliverEvents(window, EventsForBoxes(wire::ExposeEvent{.type = Expose, .window = window.id}, region, dx, dy));
}

void miWindowExposures(WindowRec& window, RegionRec& exposed, RegionRec* otherExposed) {
  if (exposed.empty() && !otherExposed) return;
  ScreenRec& screen = *window.pScreen;
  RegionRec reported = window.backStorage ? screen.RestoreAreas(window, exposed) : exposed;
  if (otherExposed) miUnion(reported, reported, *otherExposed);

  const bool interested = window.allEventMasks() & ExposureMask;
  if (interested && reported.boxes().size() > RECTLIMIT) {
    reported = RegionRec(reported.extents);
    miUnion(exposed, exposed, reported);
    miIntersect(exposed, exposed, window.clipList);
    ClearStoreUnder(window, Translated(reported, -window.x, -window.y).extents);
  }
  if (!exposed.empty()) screen.PaintWindowBackground(window, exposed, WindowPart::Background);
  if (interested) miSendExposures(window, reported, window.x, window.y);
  exposed = {};
}

}  // namespace quorix
