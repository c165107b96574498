/*
 * Paints regions through a GC's own rectangle fill, and picks the pixel or tile to paint with. For
 * a window's background, BackgroundOwner finds the window that supplies it, OwnBackground reads
 * its paint, and SetPaint stores that in a GC. SetPaint marks the fields it changes, and
 * FillRegion then needs the GC to be valid again.
 */
#include "server/mi/region_fill.h"

#include <vector>

#include "include/screen.h"
#include "server/mi/drawing.h"

namespace quorix {

void FillRegion(DrawableRec& drawable, GCRec& gc, const RegionRec& region, int dx, int dy) {
  std::vector<wire::Rectangle> rectangles;
  rectangles.reserve(region.boxes().size());
  for (const BoxRec box : region.boxes()) {
    const int16_t x = Saturate<int16_t>(box.x1 + dx);
    const int16_t y = Saturate<int16_t>(box.y1 + dy);
    // Measured from the saturated corner, so that the far edge stays in place: x1 -10 and x2 20
    // moved by -32760 give x -32768 and width 28, which still ends at -32740.
    rectangles.push_back({x, y, Saturate<uint16_t>(box.x2 + dx - x), Saturate<uint16_t>(box.y2 + dy - y)});
  }
  if (!rectangles.empty()) gc.ops->PolyFillRect(drawable, gc, rectangles);
}

void SetPaint(GCRec& gc, const PixelOrPixmap& paint, int tileX, int tileY) {
  if (paint.isPixel()) {
    gc.fillStyle = FillSolid;
    gc.fgPixel = paint.pixel;
    gc.changed(GCFillStyle | GCForeground);
    return;
  }
  gc.fillStyle = FillTiled;
  gc.tile = paint;
  gc.patOrg = {Saturate<int16_t>(tileX), Saturate<int16_t>(tileY)};
  gc.changed(GCFillStyle | GCTile | GCTileStipXOrigin | GCTileStipYOrigin);
}

std::optional<PixelOrPixmap> OwnBackground(const WindowRec& window) {
  if (window.backgroundState == BackgroundState::Pixel) return PixelOrPixmap{window.background.pixel};
  if (window.backgroundState == BackgroundState::Pixmap) return PixelOrPixmap{0, window.background.pixmap};
  return std::nullopt;
}

WindowRec& BackgroundOwner(WindowRec& window) {
  WindowRec* owner = &window;
  while (owner->backgroundState == BackgroundState::ParentRelative && owner->parent) owner = owner->parent;
  return *owner;
}

void miPushPixels(GCRec& gc, PixmapRec& bitmap, DrawableRec& drawable, int width, int height, int x, int y) {
  const RegionRec setBits = bitmap.pScreen->BitmapToRegion(bitmap);
  // Clipped before the move, while the region is still in the bitmap's coordinates.
  FillRegion(drawable, gc, Intersection(setBits, RegionRec(ClampedBox(0, 0, width, height))), x, y);
}

}  // namespace quorix
