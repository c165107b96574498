// Tiles and stipples in the forms that GDI fills with: an 8x8 brush where the pixmap repeats in that, and otherwise a
// bitmap that holds it many times over, so that few transfers cover an area.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_PATTERNS_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_PATTERNS_H

#include "include/drawable.h"
#include "platform/gdi/gdi.h"

namespace quorix {

// None unless the sides are 1, 2, 4 or 8, or the pixmap is 16x16 or 32x32 with all its 8x8 blocks alike.
win16::Owned<win16::HBRUSH> winMakePatternBrush(const PixmapRec& pixmap);

// None for a stipple wider than 128 or higher than 32, which is large enough by itself.
win16::Owned<win16::HBITMAP> winMakeStippleStrip(const PixmapRec& stipple);

// The pixmap repeated as often as fits in `room`. None when that cannot be had.
win16::Owned<win16::HBITMAP> Repeated(const PixmapRec& pixmap, win16::SIZE room);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_PATTERNS_H
