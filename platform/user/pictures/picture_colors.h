// Turns a picture drawn in characters into rows of colours.

#ifndef QUORIX_PLATFORM_USER_PICTURES_PICTURE_COLORS_H
#define QUORIX_PLATFORM_USER_PICTURES_PICTURE_COLORS_H

#include <vector>

#include "platform/kernel/program_resources.h"

namespace win16 {

struct PictureColors {
  SIZE size;
  std::vector<COLORREF> colors;  // kTransparentColor for blanks, and for what short rows leave out.
};
PictureColors ColorsOf(const PictureResource& picture);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_PICTURES_PICTURE_COLORS_H
