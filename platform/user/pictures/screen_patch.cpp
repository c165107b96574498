/*
 * Copies a part of the screen into a bitmap on construction and copies it back to the same place
 * on restore(), as often as asked.
 */
#include "platform/user/pictures/screen_patch.h"

#include "platform/gdi/gdi.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {

ScreenPatch::ScreenPatch(const RECT& area) : area_(Intersection(area, DesktopWindow().rect)) {
  // `bitmap_` stays empty here, which makes restore() do nothing.
  if (area_.empty()) return;
  const Owned screen(CreateDC("DISPLAY"));
  const Owned memory(CreateCompatibleDC());
  bitmap_.reset(CreateCompatibleBitmap(screen, area_.width(), area_.height()));
  const Selected selected(memory, bitmap_);
  BitBlt(memory, 0, 0, area_.width(), area_.height(), screen, area_.left, area_.top, SRCCOPY);
}

void ScreenPatch::restore() const {
  if (!bitmap_) return;
  const Owned screen(CreateDC("DISPLAY"));
  const Owned memory(CreateCompatibleDC());
  const Selected selected(memory, bitmap_);
  BitBlt(screen, area_.left, area_.top, area_.width(), area_.height(), memory, 0, 0, SRCCOPY);
}

}  // namespace win16
