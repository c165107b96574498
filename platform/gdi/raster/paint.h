// How a pen or brush changes the pixels it covers. With the colour known, each of the sixteen two-operand functions
// comes down to keeping some bits of the destination and flipping some, so one loop serves them all.

#ifndef QUORIX_PLATFORM_GDI_RASTER_PAINT_H
#define QUORIX_PLATFORM_GDI_RASTER_PAINT_H

#include <array>
#include <cstdint>

#include "platform/gdi/core/device_context.h"

namespace win16::gdi {

struct Mix {
  // Bit (2 * operand + destination) of `truthTable` is the result, in the bits of `planes`; the others stay.
  static constexpr Mix Of(unsigned truthTable, uint32_t operand, uint32_t pixelMask, uint32_t planes = ~0u) {
    const auto spread = [truthTable](int bit) { return 0u - (truthTable >> bit & 1); };
    const uint32_t overZero = (operand & spread(2)) | (~operand & spread(0));
    const uint32_t overOne = (operand & spread(3)) | (~operand & spread(1));
    planes &= pixelMask;
    return {((overZero ^ overOne) & planes) | (pixelMask & ~planes), overZero & planes};
  }
  static Mix Of(unsigned truthTable, uint32_t operand, const DeviceContext& dc) {
    return Of(truthTable, operand, dc.surface().pixelMask(), dc.planeMask);
  }

  template <class Pixel>
  void apply(Pixel& pixel) const {
    pixel = static_cast<Pixel>((pixel & keep) ^ flip);
  }

  uint32_t keep, flip;
};

// The selected brush as pixel values, turned so that the surface's pixel (x, y) gets [y % 8][x % 8].
using PatternPixels = std::array<std::array<uint32_t, kPatternSize>, kPatternSize>;
PatternPixels BrushPixels(const DeviceContext& dc);

inline unsigned Rop2Table(const DeviceContext& dc) { return dc.rop2 - 1; }

// Fills boxes and spans, given in surface coordinates, as far as the context lets it.
class Painter {
 public:
  // With one colour, or with the selected brush.
  Painter(DeviceContext& dc, unsigned truthTable, COLORREF color);
  Painter(DeviceContext& dc, unsigned truthTable);

  // Nothing outside this is painted.
  const RECT& limits() const { return dc_.writable().bounds(); }

  void fill(const RECT& box) const;
  void span(int y, int left, int right) const { fill({left, y, right, y + 1}); }

 private:
  template <class Pixel>
  void fillSolid(const RECT& box) const;
  template <class Pixel>
  void fillPattern(const RECT& box) const;

  DeviceContext& dc_;
  Mix solid_{~0u, 0};
  bool patterned_ = false;
  // Each row twice over, so that eight entries can be read from any phase.
  std::array<std::array<uint32_t, 2 * kPatternSize>, kPatternSize> keep_, flip_;
};

// For each byte of packed bits, a mask of all ones or all zeros for each of its eight pixels.
template <class Pixel>
inline constexpr auto kBitMasks = [] {
  std::array<std::array<Pixel, 8>, 256> masks{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int x = 0; x < 8; ++x) masks[byte][x] = static_cast<Pixel>(byte & 0x80 >> x ? ~0u : 0u);
  }
  return masks;
}();

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_RASTER_PAINT_H
