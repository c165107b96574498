// Filling regions through a GC, as backgrounds, borders, backing store and pushed bitmaps do.

#ifndef QUORIX_SERVER_MI_REGION_FILL_H
#define QUORIX_SERVER_MI_REGION_FILL_H

#include "include/gc.h"
#include "include/window.h"

namespace quorix {

// Fills the region, moved by (dx, dy), with a GC that is valid for the drawable.
void FillRegion(DrawableRec& drawable, GCRec& gc, const RegionRec& region, int dx, int dy);

// Sets a GC to paint with a background or a border, whose tile has its corner at (tileX, tileY).
void SetPaint(GCRec& gc, const PixelOrPixmap& paint, int tileX, int tileY);

// Nothing for a window whose background is none or its parent's.
std::optional<PixelOrPixmap> OwnBackground(const WindowRec& window);

// The window itself, or the first ancestor whose background is not parent-relative.
WindowRec& BackgroundOwner(WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_REGION_FILL_H
