/*
 * Moves protocol images into drawables and back. Writing picks a raster operation and sends the
 * rows to GDI in one transfer, or in one per plane for deep XY pixmaps. Reading fetches whole
 * pixels, then either clears the unwanted planes in place or packs one plane into bits.
 */
#include "server/ddx/win/drawing/images.h"

#include <algorithm>

#include "include/screen.h"
#include "server/ddx/win/drawing/fills.h"
#include "server/ddx/win/drawing/raster_ops.h"
#include "server/ddx/win/screen/screen.h"

namespace quorix {
namespace {

win16::PixelRows RowsOf(int depth, int width, int leftPad = 0) {
  const int bitsPerPixel = screenInfo.bitsPerPixel(depth);
  return {bitsPerPixel, PaddedRowBytes(leftPad + width, bitsPerPixel), leftPad};
}

// The planes come most significant first; those outside the plane mask are skipped, data and all.
void PutPlanes(winDCCache& record, const GCRec& gc, const ImageData& image, const win16::RECT& box) {
  const win16::PixelRows rows = RowsOf(1, image.width, image.leftPad);
  const size_t planeBytes = rows.stride * image.height;
  record.setBitColors(0, winScreenMask);
  for (int nth = 0; nth < image.depth; ++nth) {
    // At depth 8 the first plane is 128 and the last 1. The data offset follows `nth`, so skipped
    // planes still count.
    const Mask plane = Mask{1} << (image.depth - 1 - nth);
    if (!(gc.planemask & plane)) continue;
    record.setSolidBrush(plane);
    BltPixels(record.hdc(), box, rows, image.bits.subspan(nth * planeBytes, planeBytes), winPlaneRop(gc.alu));
  }
}

// The bits of a pixel's `nth` byte, the most significant being first, that lie in `planes`.
uint8_t ByteOfMask(Mask planes, size_t nth, size_t pixelBytes) {
  // `nth` may run on past one pixel: with 4 bytes a pixel, byte 6 is byte 2 of its pixel and takes
  // bits 8 to 15.
  return static_cast<uint8_t>(planes >> 8 * (pixelBytes - 1 - nth % pixelBytes));
}

void KeepPlanes(std::span<uint8_t> pixels, int depth, Mask planes) {
  const Mask all = (Mask{1} << depth) - 1;
  if ((planes & all) == all) return;
  // The only plane is unwanted here, so all goes. Returning also keeps pixels smaller than a byte
  // from the division below, which would give 0 bytes.
  if (depth == 1) {
    std::ranges::fill(pixels, 0);
    return;
  }
  const size_t pixelBytes = screenInfo.bitsPerPixel(depth) / 8;
  for (size_t nth = 0; nth < pixels.size(); ++nth) pixels[nth] &= ByteOfMask(planes, nth, pixelBytes);
}

void ExtractPlane(Bytes pixels, const win16::PixelRows& rows, win16::SIZE size, Mask plane, std::span<uint8_t> bits) {
  const size_t pixelBytes = rows.bitsPerPixel / 8, stride = PaddedRowBytes(size.cx, 1);
  // Finds the byte that holds the plane: with 2-byte pixels, plane 0x20 is in byte 1 and plane
  // 0x400 in byte 0. `plane` should be a single bit; if it lies outside the pixel, the result is
  // all zeros.
  size_t holder = 0;
  while (holder + 1 < pixelBytes && ByteOfMask(plane, holder, pixelBytes) == 0) ++holder;
  const uint8_t bit = ByteOfMask(plane, holder, pixelBytes);

  std::ranges::fill(bits, 0);
  for (int y = 0; y < size.cy; ++y) {
    const Bytes row = pixels.subspan(y * rows.stride + holder);
    // The leftmost pixel takes the highest bit: x = 10 sets bit 5 of byte 1. Bits are only ever
    // added, hence the clearing above.
    for (int x = 0; x < size.cx; ++x) bits[y * stride + x / 8] |= ((row[x * pixelBytes] & bit) != 0) << (7 - x % 8);
  }
}

}  // namespace

void winPutImage(DrawableRec& drawable, GCRec& gc, const ImageData& image) {
  winDCCache& record = winBeginDrawing(drawable, gc);
  const win16::RECT box{image.x, image.y, image.x + image.width, image.y + image.height};
  // At depth 1 the single plane is already a whole pixel, so the plain transfer below does.
  if (image.format == XYPixmap && image.depth > 1) return PutPlanes(record, gc, image, box);
  const win16::RasterOp rop = image.format == XYBitmap ? PrepareTwoColorTransfer(record, gc) : winBltRop(gc.alu);
  BltPixels(record.hdc(), box, RowsOf(image.depth, image.width, image.leftPad), image.bits, rop);
}

void winGetImage(DrawableRec& drawable, int x, int y, int width, int height, uint8_t format, Mask planeMask,
                 std::span<uint8_t> bits) {
  if (width <= 0 || height <= 0) return;
  // Reading goes by the source's coordinates, so the drawable's position is added, unlike in
  // winPutImage.
  const win16::RECT box = Moved(win16::RECT{x, y, x + width, y + height}, drawable.x, drawable.y);
  const win16::PixelRows rows = RowsOf(drawable.depth, width);
  if (format == ZPixmap || drawable.depth == 1) {
    ReadPixels(winSourceOf(drawable), box, rows, bits);
    KeepPlanes(bits, drawable.depth, planeMask);
    return;
  }
  // Whole pixels need more room than the one plane the caller asked for, so they are read into a
  // buffer of their own.
  std::vector<uint8_t> pixels(rows.stride * height);
  ReadPixels(winSourceOf(drawable), box, rows, pixels);
  ExtractPlane(pixels, rows, {width, height}, planeMask, bits);
}

}  // namespace quorix
