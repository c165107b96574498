// Images in the protocol's three formats, to and from drawables. The screen announces the very layouts that GDI's
// pixel rows have, so each pixel is copied once.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_IMAGES_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_IMAGES_H

#include <span>

#include "include/gc.h"

namespace quorix {

void winPutImage(DrawableRec& drawable, GCRec& gc, const ImageData& image);
void winGetImage(DrawableRec& drawable, int x, int y, int width, int height, uint8_t format, Mask planeMask,
                 std::span<uint8_t> bits);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_IMAGES_H
