// The screen's images seen as uncompressed data, most significant byte and bit first, for the drawable elements.

#ifndef QUORIX_SERVER_XIE_CODECS_DRAWABLE_SCREEN_IMAGES_H
#define QUORIX_SERVER_XIE_CODECS_DRAWABLE_SCREEN_IMAGES_H

#include "include/screen.h"
#include "server/xie/codecs/uncompressed/pixel_fields.h"

namespace quorix::xie {

// Where the pixels of a canonic band lie in an image row of so many bits per pixel.
inline PixelField ImageField(const FormatRec& band, uint16_t bitsPerPixel,
                             Orientation fillOrder = Orientation::MSFirst) {
  const FormatRec image{.stride = bitsPerPixel, .pitch = PaddedRowBytes(band.width, bitsPerPixel) * 8};
  return PixelField::Plane(band, image, 0, fillOrder, Orientation::MSFirst);
}

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_DRAWABLE_SCREEN_IMAGES_H
