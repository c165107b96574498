// What the process elements share for making rows: conversions to levels, the loop that stores a run of any pixel
// type, and a row of plain numbers through which one kernel can serve every constrained class.

#ifndef QUORIX_SERVER_XIE_ELEMENTS_PIXEL_ROWS_H
#define QUORIX_SERVER_XIE_ELEMENTS_PIXEL_ROWS_H

#include <vector>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/engine/memory.h"
#include "server/xie/engine/runtime/process_domain.h"

namespace quorix::xie {

// Truncates into 0..top, where top is below 2^24. NaN gives 0.
template <std::floating_point Real>
uint32_t ClampedLevel(Real value, uint32_t top) {
  const Real limit = static_cast<Real>(top);
  const Real positive = value > 0 ? value : 0;
  return static_cast<int32_t>(positive < limit ? positive : limit);
}

template <std::floating_point Real>
uint32_t NearestLevel(Real value, uint32_t levels) {
  return ClampedLevel(value + Real{0.5}, levels - 1);
}

// A computed value as a pixel of a band with this top level. Floats are not limited.
template <class P, std::floating_point Real>
P ClampedPixel(Real value, uint32_t top) {
  if constexpr (std::is_floating_point_v<P>) {
    return static_cast<P>(value);
  } else {
    return static_cast<P>(ClampedLevel(value, top));
  }
}

// Sets the bits of the run for which holds(x), and leaves all others.
template <class Predicate>
void SetBitsWhere(Line out, Run run, Predicate holds) {
  const auto words = Pixels<uint32_t>(out);
  for (size_t x = run.x, end = x + run.count; x < end;) {
    const size_t word = x / 32, stop = std::min(end, word * 32 + 32);
    uint32_t bits = 0;
    for (; x < stop; ++x) bits |= static_cast<uint32_t>(holds(x)) << x % 32;
    words[word] |= bits;
  }
}

// Stores valueAt(x) in each pixel of the run, from left to right. A kernel that captures by value vectorises.
template <class P, class Kernel>
void StoreRun(Line out, Run run, Kernel valueAt) {
  if constexpr (kIsBit<P>) {
    ClearBitRun(out, run.count, run.x);
    SetBitsWhere(out, run, [&](size_t x) { return valueAt(x) != 0; });
  } else {
    const auto pixels = Pixels<P>(out);
    for (size_t x = run.x, end = x + run.count; x < end; ++x) pixels[x] = static_cast<P>(valueAt(x));
  }
}

// A whole line of an element's constant: the nearest level, or the value itself in an unconstrained band.
Block<uint8_t> ConstantLine(const FormatRec& format, double constant);

// Applies one of the sixteen graphics functions to a run of bits.
void CombineBits(uint8_t function, Bytes source, Bytes destination, Line out, Run run);

// Copies `run.count` pixels from `sourceX` on to the run.
void MovePixels(const FormatRec& format, Bytes source, size_t sourceX, Line out, Run run);

// Converts as many pixels of any class as `values` holds.
void LoadFloats(DataClass dataClass, Bytes line, std::span<float> values);

// For an element whose output size is the client's choice alone: refuses an absurd one before any work is spent on it.
void CheckMadeSize(const FormatRec& format);

// One line of a constrained band as 32-bit numbers.
class ValueRow {
 public:
  explicit ValueRow(const FormatRec& format) : dataClass_(format.dataClass), values_(format.width) {}

  std::span<uint32_t> values() { return values_; }
  std::span<uint32_t> load(Bytes line);
  // Pixels take the low bits of the values; a bit is set for any value but 0.
  void store(Line line) const;

 private:
  DataClass dataClass_;
  Block<uint32_t> values_;
};

// One for each band.
std::vector<ValueRow> ValueRows(std::span<const FormatRec> bands);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ELEMENTS_PIXEL_ROWS_H
