// Reading a covered window: what the screen shows, completed from backing stores.

#include <vector>

#include "server/dix/graphics/gc.h"
#include "server/mi/backing_store/saved_areas.h"
#include "server/mi/backing_store/window_store.h"

namespace quorix {
namespace {

// The viewable windows of a tree in painting order: parents first, and the lowest sibling first.
std::vector<WindowRec*> PaintingOrder(WindowRec& top) {
  std::vector<WindowRec*> order;
  for (std::vector<WindowRec*> waiting{&top}; !waiting.empty();) {
    WindowRec* window = waiting.back();
    waiting.pop_back();
    if (!window->viewable) continue;
    order.push_back(window);
    // The stack is popped from its end, so the last sibling pushed, the lowest, comes out first,
    // with its whole subtree before the next one.
    for (WindowRec* child = window->firstChild; child; child = child->nextSib) waiting.push_back(child);
  }
  return order;
}

void CopyVisibleBits(WindowRec& window, int x, int y, PixmapRec& image) {
  const ScratchGC gc(image.depth);
  // Without this, the children's areas would be clipped out of the copy.
  gc->subWindowMode = IncludeInferiors;
  ValidateGC(image, *gc);
  // Only through the parent can the border be read.
  WindowRec& source = window.parent ? *window.parent : window;
  // Window positions are in root coordinates: a window at x 110 in a parent at 100, read from x
  // -2, starts at source column 8.
  const CopyGeometry copy{x + window.x - source.x, y + window.y - source.y, image.width, image.height, 0, 0};
  gc->ops->CopyArea(source, image, *gc, copy);
}

// `hidden` is in root coordinates; the window's corner lies at (x, y) in the image.
void AddSavedBits(const WindowRec& window, const RegionRec& hidden, PixmapRec& image, int x, int y) {
  const miBSWindowRec& store = *StoreOf(window);
  const RegionRec inside =
      Intersection(Translated(Intersection(hidden, window.winSize), -window.x, -window.y), store.SavedRegion);
  if (store.isVirtual()) {
    miBSFillVirtualBits(image, inside, x, y, store.background);
  } else if (store.status == StoreStatus::Contents) {
    const ScratchGC gc(image.depth);
    ValidateGC(image, *gc);
    for (const BoxRec box : inside.boxes()) {
      const CopyGeometry copy{box.x1 - store.x, box.y1 - store.y, box.width(), box.height(), box.x1 + x, box.y1 + y};
      gc->ops->CopyArea(*store.pBackingPixmap, image, *gc, copy);
    }
  }

  // The border is painted anew from the window's own border paint rather than taken from the
  // store, even when the store holds nothing.
  const RegionRec border = Intersection(Difference(window.borderSize, window.winSize), hidden);
  miBSFillVirtualBits(image, Translated(border, -window.x, -window.y), x, y, window.border);
}

}  // namespace

std::shared_ptr<PixmapRec> ImageWithSavedAreas(WindowRec& window, int x, int y, int width, int height) {
  const int left = window.x + x;
  const int top = window.y + y;
  const RegionRec hidden = Difference(RegionRec(ClampedBox(left, top, left + width, top + height)), window.borderClip);
  if (hidden.empty()) return nullptr;

  std::shared_ptr<PixmapRec> image;
  for (const WindowRec* part : PaintingOrder(window)) {
    // CopyArea needs a source and destination of equal depth, so parts of another depth are left
    // out.
    if (!part->backStorage || part->depth != window.depth) continue;
    if (miRectIn(hidden, part->borderSize.extents) == Overlap::Out) continue;
    // Made only once a part with a store overlaps the hidden area; otherwise the result stays
    // null. The visible bits go in first, as the base that the saved bits are laid over.
    if (!image) {
      image = window.pScreen->CreatePixmap(*window.pScreen, width, height, window.depth);
      if (!image) return nullptr;
      CopyVisibleBits(window, x, y, *image);
    }
    // A part at x 120 with `left` 100 has its corner at 20 in the image.
    AddSavedBits(*part, hidden, *image, part->x - left, part->y - top);
  }
  return image;
}

}  // namespace quorix
