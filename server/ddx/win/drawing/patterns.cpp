/*
 * Decides whether a pixmap can serve as an 8x8 pattern brush, and hands back an empty handle when
 * it cannot. Both makers rely on Repeated, which tiles a pixmap into a fresh bitmap of whole
 * copies. Nothing is kept between calls, and the caller owns what it gets.
 */
#include "server/ddx/win/drawing/patterns.h"

#include <algorithm>

#include "server/ddx/win/drawing/contexts.h"

namespace quorix {
namespace {

constexpr int kBrushSize = 8;

bool DividesBrush(int side) { return side > 0 && kBrushSize % side == 0; }

// Compares each byte with its counterpart in the top left block. In a 16x16 pixmap of depth 1,
// rowBytes is 2 and blockBytes 1, so byte 19 (row 9) is checked against byte 2 (row 1).
bool BlocksAreAlike(const PixmapRec& pixmap) {
  const std::vector<uint8_t> bits = GetBitmapBits(pixmap.hBitmap);
  const size_t rowBytes = bits.size() / pixmap.height, blockBytes = rowBytes * kBrushSize / pixmap.width;
  for (size_t at = 0; at < bits.size(); ++at) {
    if (bits[at] != bits[at / rowBytes % kBrushSize * rowBytes + at % blockBytes]) return false;
  }
  return true;
}

bool ReducesToBrush(const PixmapRec& pixmap) {
  if (DividesBrush(pixmap.width) && DividesBrush(pixmap.height)) return true;
  return pixmap.width == pixmap.height && (pixmap.width == 16 || pixmap.width == 32) && BlocksAreAlike(pixmap);
}

}  // namespace

win16::Owned<win16::HBRUSH> winMakePatternBrush(const PixmapRec& pixmap) {
  if (!ReducesToBrush(pixmap)) return {};
  if (pixmap.width >= kBrushSize && pixmap.height >= kBrushSize)
    return win16::Owned(CreatePatternBrush(pixmap.hBitmap));
  return win16::Owned(CreatePatternBrush(Repeated(pixmap, {kBrushSize, kBrushSize})));
}

win16::Owned<win16::HBITMAP> winMakeStippleStrip(const PixmapRec& stipple) {
  constexpr win16::SIZE kStrip{256, 32};
  if (stipple.width > kStrip.cx / 2 || stipple.height > kStrip.cy) return {};
  return Repeated(stipple, kStrip);
}

win16::Owned<win16::HBITMAP> Repeated(const PixmapRec& pixmap, win16::SIZE room) {
  if (pixmap.width == 0 || pixmap.height == 0) return {};
  const int width = room.cx - room.cx % pixmap.width, height = room.cy - room.cy % pixmap.height;
  win16::Owned bitmap(win16::CreateBitmap(width, height, 1, pixmap.depth));
  if (!bitmap) return {};

  const BitmapContext source(pixmap.hBitmap), target(bitmap);
  const win16::HDC hdc = target.hdc();
  BitBlt(hdc, 0, 0, pixmap.width, pixmap.height, source.hdc(), 0, 0, win16::SRCCOPY);
  // The filled part doubles each time, and the bitmap's edge cuts off the last copy: a pixmap 48
  // wide in a room of 256 gives a width of 240, filled by copies at 48, 96 and 192.
  for (int done = pixmap.width; done < width; done *= 2)
    BitBlt(hdc, done, 0, done, pixmap.height, hdc, 0, 0, win16::SRCCOPY);
  for (int done = pixmap.height; done < height; done *= 2) BitBlt(hdc, 0, done, width, done, hdc, 0, 0, win16::SRCCOPY);
  return bitmap;
}

}  // namespace quorix
