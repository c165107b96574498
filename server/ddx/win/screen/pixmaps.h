// Pixmaps, whose pixels live only in a Windows bitmap, and the regions of their set bits.

#ifndef QUORIX_SERVER_DDX_WIN_SCREEN_PIXMAPS_H
#define QUORIX_SERVER_DDX_WIN_SCREEN_PIXMAPS_H

#include <memory>

#include "include/drawable.h"

namespace quorix {

// All zero. Null when Windows refuses the bitmap.
std::shared_ptr<PixmapRec> winCreatePixmap(ScreenRec& screen, int width, int height, int depth);

// Both are empty unless the bitmap is monochrome.
RegionRec winBitmapToRegion(PixmapRec& pixmap);
RegionRec RegionOfBitmap(win16::HBITMAP bitmap);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_SCREEN_PIXMAPS_H
