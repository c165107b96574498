/*
 * Looks up each character of a picture among its inks and pads every row to the longest, so that
 * the colours fill a complete rectangle.
 */
#include "platform/user/pictures/picture_colors.h"

#include <algorithm>

#include "platform/gdi/window_support.h"

namespace win16 {

PictureColors ColorsOf(const PictureResource& picture) {
  size_t width = 0;
  for (const std::string_view row : picture.rows) width = std::max(width, row.size());

  PictureColors result{{static_cast<int>(width), static_cast<int>(picture.rows.size())}};
  for (const std::string_view row : picture.rows) {
    for (const char symbol : row) {
      const auto ink = std::ranges::find(picture.inks, symbol, &PictureResource::Ink::symbol);
      result.colors.push_back(ink == picture.inks.end() ? kTransparentColor : ink->color);
    }
    // With rows of 3 and 5 characters, the first gets two transparent pixels.
    result.colors.insert(result.colors.end(), width - row.size(), kTransparentColor);
  }
  return result;
}

}  // namespace win16
