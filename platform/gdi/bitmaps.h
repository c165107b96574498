// Bitmaps, monochrome or in the screen's format, and the ways to move pixels between them and a program's memory.
// New bitmaps are all zero. One that would take over 256 MB is refused.

#ifndef QUORIX_PLATFORM_GDI_BITMAPS_H
#define QUORIX_PLATFORM_GDI_BITMAPS_H

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/drawing.h"
#include "platform/handles.h"

namespace win16 {

struct BITMAP {
  int bmWidth, bmHeight, bmWidthBytes, bmPlanes, bmBitsPixel;
};
std::optional<BITMAP> GetObject(HBITMAP bitmap);

// Bitmap bits are top-down, most significant bit first, in rows padded to 16 bits.
HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, std::span<const uint8_t> bits = {});
// In the format of the screen, or of the bitmap that a memory context holds.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
std::vector<uint8_t> GetBitmapBits(HBITMAP bitmap);
bool SetBitmapBits(HBITMAP bitmap, std::span<const uint8_t> bits);

constexpr uint32_t BI_RGB = 0;
struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0, biHeight = 0;
  uint16_t biPlanes = 1, biBitCount = 0;
  uint32_t biCompression = BI_RGB, biSizeImage = 0;
  int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0, biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

// A device-independent bitmap of 1, 4, 8 or 24 bits: bottom-up, rows padded to 32 bits, blue first.
// With DIB_PAL_COLORS it has no colour table, and its values are the display's pixels.
constexpr int DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
struct Dib {
  BITMAPINFOHEADER header;
  std::vector<RGBQUAD> colors;
  std::vector<uint8_t> bits;
};
HBITMAP CreateDIBitmap(HDC hdc, const Dib& dib, int usage);
// `bitCount` is the bitmap's own, 24, or 8 for 16 colours. The colour table follows the context's palette.
std::optional<Dib> GetDIBits(HDC hdc, HBITMAP bitmap, int bitCount, int usage);

// Top-down rows of device pixels in a program's memory, packed most significant bit and byte first.
struct PixelRows {
  int bitsPerPixel;  // 1; or, for the screen's format, 32 in true colour and otherwise 8.
  size_t stride;
  int leftPad = 0;  // Pixels to pass over at the start of each row.
};
// BitBlt from such rows, without a bitmap in between.
bool BltPixels(HDC hdc, const RECT& box, const PixelRows& layout, std::span<const uint8_t> bits, RasterOp rop);
// The other way, for rows in the context's own format and without leftPad. Padding, and whatever lies outside the
// bitmap or the screen, becomes zero.
bool ReadPixels(HDC hdc, const RECT& box, const PixelRows& layout, std::span<uint8_t> bits);

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_BITMAPS_H
