#include "platform/gdi/bitmaps.h"

#include "platform/gdi/core/device_context.h"
#include "platform/gdi/core/palette_manager.h"

namespace win16 {
namespace {

using gdi::Surface;

// Rows of 1, 4, 8 or 24 bits a pixel as programs hold them: leftmost pixel in the top bits, blue first.
struct Packing {
  static Packing OfBitmap(const Surface& surface) {
    return {surface.depth(), RowBytes(surface.width(), surface.depth(), 16), false};
  }
  static Packing OfDib(int width, int bitCount) { return {bitCount, RowBytes(width, bitCount, 32), true}; }
  static size_t RowBytes(size_t width, size_t bits, size_t unit) { return (width * bits + unit - 1) / unit * unit / 8; }

  size_t rowStart(const Surface& surface, int y) const { return stride * (bottomUp ? surface.height() - 1 - y : y); }

  uint32_t get(const uint8_t* row, size_t x) const {
    if (bits == 24) return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    return row[x * bits / 8] >> shift(x) & ((1 << bits) - 1);
  }

  // The row starts out as zeros.
  void put(uint8_t* row, size_t x, uint32_t value) const {
    if (bits == 24) {
      row[3 * x] = GetBValue(value);
      row[3 * x + 1] = GetGValue(value);
      row[3 * x + 2] = GetRValue(value);
    } else {
      row[x * bits / 8] |= value << shift(x);
    }
  }

  size_t shift(size_t x) const { return 8 - bits - x * bits % 8; }

  int bits;
  size_t stride;
  bool bottomUp;
};

template <class Convert>
std::vector<uint8_t> Pack(const Surface& surface, const Packing& packing, Convert convert) {
  std::vector<uint8_t> bytes(packing.stride * surface.height());
  for (int y = 0; y < surface.height(); ++y) {
    uint8_t* row = bytes.data() + packing.rowStart(surface, y);
    for (int x = 0; x < surface.width(); ++x) packing.put(row, x, convert(surface.get(x, y)));
  }
  return bytes;
}

template <class Convert>
bool Unpack(std::span<const uint8_t> bytes, const Packing& packing, Surface& surface, Convert convert) {
  if (bytes.size() < packing.stride * surface.height()) return false;
  for (int y = 0; y < surface.height(); ++y) {
    const uint8_t* row = bytes.data() + packing.rowStart(surface, y);
    for (int x = 0; x < surface.width(); ++x) surface.set(x, y, convert(packing.get(row, x)));
  }
  return true;
}

Surface* SurfaceOf(HBITMAP bitmap) {
  auto* found = gdi::Find<gdi::Bitmap>(bitmap);
  return found ? &found->surface : nullptr;
}

HBITMAP NewBitmap(int width, int height, int depth) {
  auto surface = Surface::Create(width, height, depth);
  return surface ? gdi::Add<HBITMAP>(gdi::Bitmap{std::move(*surface)}) : HBITMAP{};
}

std::vector<RGBQUAD> ColorTable(const gdi::DeviceContext& dc, const Surface& surface, int bitCount) {
  std::vector<RGBQUAD> table;
  for (uint32_t index = 0; index < 1u << bitCount; ++index) {
    const COLORREF color =
        surface.monochrome() ? gdi::ColorOf(surface, index) : gdi::ColorInPalette(*dc.palette.object, index);
    table.push_back({GetBValue(color), GetGValue(color), GetRValue(color)});
  }
  return table;
}

}  // namespace

std::optional<BITMAP> GetObject(HBITMAP bitmap) {
  const Surface* surface = SurfaceOf(bitmap);
  if (!surface) return std::nullopt;
  return BITMAP{surface->width(), surface->height(), static_cast<int>(Packing::OfBitmap(*surface).stride), 1,
                surface->depth()};
}

HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, std::span<const uint8_t> bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != gdi::Screen().depth())) return {};
  Owned bitmap(NewBitmap(width, height, bitsPerPixel));
  return bits.empty() || SetBitmapBits(bitmap, bits) ? bitmap.release() : HBITMAP{};
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  const gdi::DeviceContext* dc = gdi::FindDC(hdc);
  return dc ? NewBitmap(width, height, dc->surface().depth()) : HBITMAP{};
}

std::vector<uint8_t> GetBitmapBits(HBITMAP bitmap) {
  const Surface* surface = SurfaceOf(bitmap);
  return surface ? Pack(*surface, Packing::OfBitmap(*surface), std::identity()) : std::vector<uint8_t>();
}

bool SetBitmapBits(HBITMAP bitmap, std::span<const uint8_t> bits) {
  Surface* surface = SurfaceOf(bitmap);
  return surface && Unpack(bits, Packing::OfBitmap(*surface), *surface, std::identity());
}

HBITMAP CreateDIBitmap(HDC hdc, const Dib& dib, int usage) {
  const int bitCount = dib.header.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return {};
  Owned bitmap(CreateCompatibleBitmap(hdc, dib.header.biWidth, dib.header.biHeight));
  Surface* surface = SurfaceOf(bitmap);
  if (!surface) return {};

  std::array<uint32_t, 256> pixels{};
  for (size_t index = 0; index < pixels.size(); ++index) {
    const RGBQUAD color = index < dib.colors.size() ? dib.colors[index] : RGBQUAD{};
    pixels[index] = gdi::PixelOf(*surface, usage == DIB_PAL_COLORS ? PALETTEINDEX(static_cast<uint16_t>(index))
                                                                   : RGB(color.rgbRed, color.rgbGreen, color.rgbBlue));
  }
  const auto convert = [&](uint32_t value) { return bitCount == 24 ? gdi::PixelOf(*surface, value) : pixels[value]; };
  const Packing packing = Packing::OfDib(surface->width(), bitCount);
  return Unpack(dib.bits, packing, *surface, convert) ? bitmap.release() : HBITMAP{};
}

std::optional<Dib> GetDIBits(HDC hdc, HBITMAP bitmap, int bitCount, int usage) {
  const gdi::DeviceContext* dc = gdi::FindDC(hdc);
  const Surface* surface = SurfaceOf(bitmap);
  if (!dc || !surface) return std::nullopt;
  if (bitCount != surface->depth() && bitCount != 24 && !(bitCount == 8 && surface->depth() == 4)) return std::nullopt;

  Dib dib;
  dib.header = {
      .biWidth = surface->width(), .biHeight = surface->height(), .biBitCount = static_cast<uint16_t>(bitCount)};
  const Packing packing = Packing::OfDib(surface->width(), bitCount);
  if (bitCount == 24) {
    dib.bits = Pack(*surface, packing, [&](uint32_t pixel) { return gdi::ColorOf(*surface, pixel); });
    return dib;
  }
  dib.bits = Pack(*surface, packing, std::identity());
  if (usage == DIB_RGB_COLORS) dib.colors = ColorTable(*dc, *surface, bitCount);
  return dib;
}

}  // namespace win16
