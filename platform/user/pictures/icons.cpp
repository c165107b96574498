// Icons and bitmaps, made from the program's pictures or from bits.

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_support.h"
#include "platform/user/desktop.h"
#include "platform/user/handle_table.h"
#include "platform/user/pictures.h"
#include "platform/user/pictures/picture_colors.h"

namespace win16 {
namespace {

// The screen is ANDed with the mask, then XORed with the image.
struct Icon {
  // The table holds plain handles, so the bitmaps live until DestroyIcon deletes them.
  SIZE size;
  HBITMAP mask, image;
};

RotatingTable<HICON, Icon> icons;

// The temporary DC lasts until the end of the full expression, so it is still there while the
// bitmap is created.
HBITMAP CreateScreenBitmap(SIZE size) { return CreateCompatibleBitmap(Owned(CreateDC("DISPLAY")), size.cx, size.cy); }

// Takes over `bitmap` and gives it back as owned. The picture comes by value because its colours
// are changed in place. On return the bitmap is deselected before the memory DC goes, as locals
// end in reverse order.
template <class Recolor>
Owned<HBITMAP> Painted(HBITMAP bitmap, PictureColors picture, Recolor recolor) {
  std::ranges::transform(picture.colors, picture.colors.begin(), recolor);
  const Owned memory(CreateCompatibleDC());
  const Selected selected(memory, bitmap);
  DrawPicture(memory, {}, picture.size, picture.colors);
  return Owned(bitmap);
}

Owned<HBITMAP> BitmapOnGround(const PictureColors& picture, COLORREF ground) {
  return Painted(CreateScreenBitmap(picture.size), picture,
                 [ground](COLORREF color) { return color == kTransparentColor ? ground : color; });
}

// Ownership passes to the table only once it has given a handle; otherwise both bitmaps remain
// with the parameters.
HICON AddIcon(SIZE size, Owned<HBITMAP> mask, Owned<HBITMAP> image) {
  const HICON icon = mask && image ? icons.add({size, mask, image}) : HICON{};
  if (icon) {
    mask.release();
    image.release();
  }
  return icon;
}

}  // namespace

HBITMAP LoadBitmap(std::string_view name) {
  const PictureResource* resource = FindPictureResource(name);
  return resource ? BitmapOnGround(ColorsOf(*resource), GetSysColor(COLOR_BTNFACE)).release() : HBITMAP{};
}

HICON LoadIcon(std::string_view name) {
  const PictureResource* resource = FindPictureResource(name);
  if (!resource) return {};
  const PictureColors picture = ColorsOf(*resource);
  // White in the mask keeps the screen and black clears it. The image is black wherever the mask
  // is white, so the XOR leaves those pixels alone.
  auto mask = Painted(CreateBitmap(picture.size.cx, picture.size.cy, 1, 1), picture,
                      [](COLORREF color) { return color == kTransparentColor ? kWhite : kBlack; });
  return AddIcon(picture.size, std::move(mask), BitmapOnGround(picture, kBlack));
}

HICON CreateIcon(SIZE size, std::span<const uint8_t> andMask, std::span<const uint8_t> xorBits) {
  Owned image(CreateScreenBitmap(size));
  SetBitmapBits(image, xorBits);
  return AddIcon(size, Owned(CreateBitmap(size.cx, size.cy, 1, 1, andMask)), std::move(image));
}

bool DestroyIcon(HICON handle) {
  // The bitmaps go first, because the entry that names them is gone after remove().
  if (const Icon* icon = icons.find(handle)) {
    DeleteObject(icon->mask);
    DeleteObject(icon->image);
  }
  return icons.remove(handle);
}

void DrawIcon(HDC dc, int x, int y, HICON handle) {
  const Icon* icon = icons.find(handle);
  if (!icon) return;
  const SavedDC saved(dc);
  // A monochrome bitmap copied to a colour DC takes the text colour for its 0 bits and the
  // background colour for its 1 bits, so the mask needs exactly these two. `saved` keeps the
  // change from the caller.
  SetTextColor(dc, kBlack);
  SetBkColor(dc, kWhite);
  const Owned memory(CreateCompatibleDC());
  const auto combine = [&](HBITMAP bitmap, RasterOp operation) {
    const Selected selected(memory, bitmap);
    BitBlt(dc, x, y, icon->size.cx, icon->size.cy, memory, 0, 0, operation);
  };
  // The order matters: an opaque pixel is first cleared to 0, and 0 XOR the image gives the
  // image's colour.
  combine(icon->mask, SRCAND);
  combine(icon->image, SRCINVERT);
}

}  // namespace win16
