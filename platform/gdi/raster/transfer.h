// The loop behind every block transfer. The caller supplies a fetch routine that delivers a run of source pixels in
// the destination's format; a plain copy has it write straight to the destination.

#ifndef QUORIX_PLATFORM_GDI_RASTER_TRANSFER_H
#define QUORIX_PLATFORM_GDI_RASTER_TRANSFER_H

#include <span>

#include "platform/gdi/raster/paint.h"

namespace win16::gdi {

constexpr uint8_t TruthTable(RasterOp rop) { return static_cast<uint8_t>(rop >> 16); }
constexpr bool UsesSource(RasterOp rop) { return ((TruthTable(rop) >> 2 ^ TruthTable(rop)) & 0x33) != 0; }
constexpr bool UsesPattern(RasterOp rop) { return ((TruthTable(rop) >> 4 ^ TruthTable(rop)) & 0x0F) != 0; }

// Combines rows of source pixels with the destination and the brush by a ternary operation.
class RowCombiner {
 public:
  RowCombiner(const DeviceContext& dc, RasterOp rop);

  template <class Pixel>
  void combine(std::span<Pixel> out, const Pixel* source, POINT at) const;

 private:
  uint8_t truthTable_;
  uint32_t writeMask_;
  std::optional<PatternPixels> pattern_;
  Mix overZero_, overOne_;  // Without a pattern: what a source bit of 0, and of 1, does.
};

// Room for a row of any format, kept between calls.
void* ScratchRow(size_t pixels);

// Calls `work` for each box in an order that is safe when pixels move by `motion` within one surface.
template <class Work>
void ForEachBoxAgainst(POINT motion, std::span<const RECT> boxes, Work&& work) {
  while (!boxes.empty()) {
    const int top = (motion.y > 0 ? boxes.back() : boxes.front()).top;
    const std::span<const RECT> band(std::ranges::lower_bound(boxes, top, {}, &RECT::top),
                                     std::ranges::upper_bound(boxes, top, {}, &RECT::top));
    boxes = motion.y > 0 ? boxes.first(boxes.size() - band.size()) : boxes.subspan(band.size());
    for (size_t nth = 0; nth < band.size(); ++nth) work(band[motion.x > 0 ? band.size() - 1 - nth : nth]);
  }
}

// `fetch(at, out)` fills `out` with the pixels meant for the surface from `at` rightwards. `motion` is the distance
// from source to destination where they share a surface, and otherwise zero.
template <class Pixel, class Fetch>
void Transfer(DeviceContext& dc, const RECT& box, RasterOp rop, POINT motion, Fetch fetch) {
  if (box.empty() || (UsesPattern(rop) && dc.brush->kind == Brush::Kind::Null)) return;
  const bool copies = TruthTable(rop) == TruthTable(SRCCOPY) && dc.writeMask() == dc.surface().pixelMask();
  const RowCombiner combiner(dc, rop);
  const Surface& surface = dc.surface();
  Pixel* const scratch = copies ? nullptr : static_cast<Pixel*>(ScratchRow(surface.width()));

  ForEachBoxAgainst(motion, dc.writable().boxesInRows(box.top, box.bottom), [&](const RECT& limit) {
    const RECT part = Intersection(box, limit);
    if (part.empty()) return;
    dc.touch(part);
    for (int nth = 0; nth < part.height(); ++nth) {
      const POINT at{part.left, motion.y > 0 ? part.bottom - 1 - nth : part.top + nth};
      const std::span out(surface.at<Pixel>(at.x, at.y), part.width());
      fetch(at, copies ? out : std::span(scratch, out.size()));
      if (!copies) combiner.combine(out, scratch, at);
    }
  });
}

// What the 0 and 1 of a monochrome source become.
inline std::array<uint32_t, 2> MonochromeInks(const DeviceContext& dc) {
  if (dc.surface().monochrome()) return {0, 1};
  return {dc.pixel(dc.textColor), dc.pixel(dc.bkColor)};
}

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_RASTER_TRANSFER_H
