// A rectangle of the screen set aside, to be put back after something has been shown over it.

#ifndef QUORIX_PLATFORM_USER_PICTURES_SCREEN_PATCH_H
#define QUORIX_PLATFORM_USER_PICTURES_SCREEN_PATCH_H

#include "platform/gdi/objects.h"

namespace win16 {

class ScreenPatch {
 public:
  // Whatever lies off the screen is left out.
  explicit ScreenPatch(const RECT& area);

  void restore() const;

  HBITMAP bitmap() const { return bitmap_; }

 private:
  RECT area_;
  Owned<HBITMAP> bitmap_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_PICTURES_SCREEN_PATCH_H
