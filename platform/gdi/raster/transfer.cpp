/*
 * Ternary raster operations are applied here to one row of pixels at a time. The constructor of
 * RowCombiner splits the operation's truth table into two Mix values, one for source bits of 0 and
 * one for 1. combine works from these two, or from the whole table where the brush has a pattern.
 * ScratchRow lends the buffer in which Transfer collects source pixels before they are combined.
 */
#include "platform/gdi/raster/transfer.h"

namespace win16::gdi {
namespace {

// The two-operand function of pattern and destination that is left when the source bit is known.
unsigned WithSource(unsigned truthTable, int sourceBit) {
  truthTable >>= 2 * sourceBit;
  // The table is indexed by pattern * 4 + source * 2 + destination. For SRCCOPY, 0xCC, a source
  // bit of 0 leaves 0b0000 and a source bit of 1 leaves 0b1111.
  return (truthTable & 0b0011) | (truthTable >> 2 & 0b1100);
}

uint32_t Ternary(unsigned truthTable, uint32_t pattern, uint32_t source, uint32_t destination) {
  uint32_t result = 0;
  for (int term = 0; term < 8; ++term) {
    if (!(truthTable >> term & 1)) continue;
    result |= (term & 4 ? pattern : ~pattern) & (term & 2 ? source : ~source) & (term & 1 ? destination : ~destination);
  }
  return result;
}

}  // namespace

RowCombiner::RowCombiner(const DeviceContext& dc, RasterOp rop)
    : truthTable_(TruthTable(rop)), writeMask_(dc.writeMask()) {
  const uint32_t brush = UsesPattern(rop) ? dc.pixel(dc.brush->color) : 0;
  overZero_ = Mix::Of(WithSource(truthTable_, 0), brush, dc);
  overOne_ = Mix::Of(WithSource(truthTable_, 1), brush, dc);
  // A solid brush is already folded into the two mixes as one color, so it takes the shorter loop
  // in combine.
  if (UsesPattern(rop) && dc.brush->kind != Brush::Kind::Solid) pattern_ = BrushPixels(dc);
}

template <class Pixel>
void RowCombiner::combine(std::span<Pixel> out, const Pixel* source, POINT at) const {
  if (pattern_) {
    const auto& pattern = (*pattern_)[at.y % kPatternSize];
    for (size_t x = 0; x < out.size(); ++x) {
      const uint32_t result = Ternary(truthTable_, pattern[(at.x + x) % kPatternSize], source[x], out[x]);
      out[x] = static_cast<Pixel>((result & writeMask_) | (out[x] & ~writeMask_));
    }
    return;
  }
  const auto keep = static_cast<Pixel>(overZero_.keep), keepChange = static_cast<Pixel>(keep ^ overOne_.keep);
  const auto flip = static_cast<Pixel>(overZero_.flip), flipChange = static_cast<Pixel>(flip ^ overOne_.flip);
  for (size_t x = 0; x < out.size(); ++x) {
    // A source bit of 0 leaves `keep` and `flip` as they are, and a 1 turns them into those of
    // `overOne_`.
    out[x] = (out[x] & (keep ^ (source[x] & keepChange))) ^ flip ^ (source[x] & flipChange);
  }
}

template void RowCombiner::combine(std::span<uint8_t>, const uint8_t*, POINT) const;
template void RowCombiner::combine(std::span<uint32_t>, const uint32_t*, POINT) const;

void* ScratchRow(size_t pixels) {
  // There is one buffer for all callers: a later call may move it, and its old contents stay in
  // it.
  static std::vector<uint32_t> row;
  if (row.size() < pixels) row.resize(pixels);
  return row.data();
}

}  // namespace win16::gdi
