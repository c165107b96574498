// Transfers between a surface and rows of pixels in a program's memory.

#include <cstring>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/raster/transfer.h"
#include "platform/gdi/window_support.h"

namespace win16 {
namespace gdi {
namespace {

int NativeBitsPerPixel(const Surface& surface) {
  if (surface.monochrome()) return 1;
  return surface.depth() > 8 ? 32 : 8;
}

// Callers pass a box that is not empty, so a row needs at least one bit and a stride of 0 fails
// before the division. A pad of 3 and 10 one-bit pixels make 13 bits, hence 2 bytes. The last row,
// too, must have its full stride.
bool Holds(size_t byteCount, const PixelRows& layout, const RECT& box) {
  const size_t rowBits = (static_cast<size_t>(layout.leftPad) + box.width()) * layout.bitsPerPixel;
  return layout.leftPad >= 0 && (rowBits + 7) / 8 <= layout.stride &&
         byteCount / layout.stride >= static_cast<size_t>(box.height());
}

// `first` is the bit position of out[0] in the row, counted from the top bit of each byte. Where a
// bit is set, XORing in the difference of the inks turns inks[0] into inks[1].
template <class Pixel>
void ExpandBits(const uint8_t* bits, size_t first, std::array<uint32_t, 2> inks, std::span<Pixel> out) {
  const auto zero = static_cast<Pixel>(inks[0]), change = static_cast<Pixel>(inks[0] ^ inks[1]);
  const auto expand = [&](size_t x, size_t count) {
    const Pixel* masks = &kBitMasks<Pixel>[bits[(first + x) / 8]][(first + x) % 8];
    for (size_t nth = 0; nth < count; ++nth) out[x + nth] = zero ^ (change & masks[nth]);
  };
  // Pixels up to the next byte boundary: 3 for a `first` of 5, or fewer if the run ends sooner.
  size_t x = std::min(out.size(), -first % 8);
  expand(0, x);
  for (; x + 8 <= out.size(); x += 8) expand(x, 8);
  // expand() reads its byte even for a count of 0, so without this test a run ending on a byte
  // boundary could read past the buffer.
  if (x < out.size()) expand(x, out.size() - x);
}

// Turns pixels between the host's byte order and most significant byte first. Neither side need be aligned.
template <class Pixel>
void CopyTurned(const void* from, void* to, size_t count, uint32_t mask) {
  for (size_t x = 0; x < count; ++x) {
    Pixel pixel;
    std::memcpy(&pixel, static_cast<const uint8_t*>(from) + x * sizeof pixel, sizeof pixel);
    if constexpr (sizeof pixel == 4) pixel = __builtin_bswap32(pixel);
    // The mask applies to the order being written. WriteRows ends in host order and can pass the
    // surface's mask; ReadRow ends in swapped order and passes all ones.
    pixel &= mask;
    std::memcpy(static_cast<uint8_t*>(to) + x * sizeof pixel, &pixel, sizeof pixel);
  }
}

template <class Pixel>
void WriteRows(DeviceContext& dc, const RECT& box, const PixelRows& layout, const uint8_t* bits, RasterOp rop) {
  // Offsets count from the whole box, not its visible part: a run that starts 4 pixels in reads
  // from column 4 plus the pad.
  const auto row = [&](POINT at) { return bits + (at.y - box.top) * layout.stride; };
  const auto column = [&](POINT at) { return static_cast<size_t>(at.x - box.left) + layout.leftPad; };
  if (layout.bitsPerPixel == 1) {
    const auto inks = MonochromeInks(dc);
    Transfer<Pixel>(dc, box, rop, {},
                    [&](POINT at, std::span<Pixel> out) { ExpandBits(row(at), column(at), inks, out); });
  } else {
    const uint32_t mask = dc.surface().pixelMask();
    Transfer<Pixel>(dc, box, rop, {}, [&](POINT at, std::span<Pixel> out) {
      CopyTurned<Pixel>(row(at) + column(at) * sizeof(Pixel), out.data(), out.size(), mask);
    });
  }
}

// Monochrome pixels are ORed in, so the row must be zero beforehand. Column 10 goes to bit 5 of
// byte 1.
void ReadRow(const Surface& surface, POINT at, size_t count, uint8_t* row, size_t column) {
  if (surface.monochrome()) {
    for (const uint8_t pixel : std::span(surface.at<uint8_t>(at.x, at.y), count)) {
      row[column / 8] |= pixel << (7 - column % 8);
      ++column;
    }
    return;
  }
  surface.withPixelType([&]<class Pixel>(Pixel) {
    CopyTurned<Pixel>(surface.at<Pixel>(at.x, at.y), row + column * sizeof(Pixel), count, ~0u);
  });
}

}  // namespace
}  // namespace gdi

bool BltPixels(HDC hdc, const RECT& box, const PixelRows& layout, std::span<const uint8_t> bits, RasterOp rop) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  // One-bit rows suit any surface, as their bits become inks; others must match the surface's own
  // format.
  if (!dc || (layout.bitsPerPixel != 1 && layout.bitsPerPixel != gdi::NativeBitsPerPixel(dc->surface()))) return false;
  const RECT target = dc->toSurface(box);
  if (target.empty()) return true;
  if (!gdi::Holds(bits.size(), layout, target)) return false;
  dc->surface().withPixelType(
      [&]<class Pixel>(Pixel) { gdi::WriteRows<Pixel>(*dc, target, layout, bits.data(), rop); });
  return true;
}

bool ReadPixels(HDC hdc, const RECT& box, const PixelRows& layout, std::span<uint8_t> bits) {
  // Done before any test, so pixels outside the surface, and the whole buffer of a failed call,
  // read as 0.
  std::ranges::fill(bits, 0);
  const gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc || layout.bitsPerPixel != gdi::NativeBitsPerPixel(dc->surface())) return false;
  const RECT source = dc->toSurface(box);
  const RECT present = Intersection(source, dc->surface().bounds());
  if (present.empty()) return true;
  if (!gdi::Holds(bits.size(), layout, source)) return false;
  for (int y = present.top; y < present.bottom; ++y) {
    uint8_t* row = bits.data() + (y - source.top) * layout.stride;
    gdi::ReadRow(dc->surface(), {present.left, y}, present.width(), row, present.left - source.left);
  }
  return true;
}

void DrawPicture(HDC hdc, POINT at, SIZE size, std::span<const COLORREF> colors) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc || std::ssize(colors) < int64_t{size.cx} * size.cy) return;
  const RECT box = dc->toSurface(gdi::BoxAt(at.x, at.y, size.cx, size.cy));
  dc->forEachWritablePart(box, [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      for (int x = part.left; x < part.right; ++x) {
        // Indexed from the unclipped box, size.cx colours to a row. Mix is not involved, so rop2
        // and planeMask have no say here.
        const COLORREF color = colors[static_cast<size_t>(y - box.top) * size.cx + (x - box.left)];
        if (color != kTransparentColor) dc->surface().set(x, y, dc->pixel(color));
      }
    }
  });
}

}  // namespace win16
