// Dither: fewer levels, with each pixel's error spread over its neighbours or hidden by a matrix of thresholds.

#include "server/xie/elements/levels/dither_matrices.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// Works in units of source levels. Each line takes in the errors of the line above, is rounded to
// output levels, and leaves its own errors for the next call, so one object must see the lines of
// its band in order, from the top.
class ErrorDiffusion {
 public:
  ErrorDiffusion(const FormatRec& source, const FormatRec& out)
      : sourceClass_(source.dataClass),
        top_(out.levels - 1),
        ratio_(static_cast<float>(source.levels - 1) / static_cast<float>(top_)),
        values_(source.width),
        errors_(source.width + 2),
        result_(out) {}

  void operator()(Bytes source, Line out) {
    SpendWork(kStepsPerPixel * values_.size());
    LoadFloats(sourceClass_, source, values_);
    addErrorsFromAbove();
    quantize();
    result_.store(out);
  }

 private:
  // The four weights add up to 1, so an error is passed on whole, except at the edges of the line.
  static constexpr float kAbove = 5.0f / 16, kAboveRight = 3.0f / 16, kAboveLeft = 1.0f / 16, kLeft = 7.0f / 16;
  static constexpr uint64_t kStepsPerPixel = 12;  // Each has to wait for the error of the one before.

  // Must run before quantize(), which overwrites errors_ with those of this line. The error of
  // pixel x is kept at x + 1, so the neighbours above at x - 1 and x + 1 can be read at both edges
  // without a test.
  void addErrorsFromAbove() {
    for (size_t x = 0; x < values_.size(); ++x) {
      values_[x] = errors_[x + 1] * kAbove + errors_[x + 2] * kAboveRight + errors_[x] * kAboveLeft + values_[x];
    }
  }

  void quantize() {
    const float ratio = ratio_, halfRatio = ratio * 0.5f, inverseRatio = 1 / ratio;
    const uint32_t top = top_;
    const auto levels = result_.values();
    float error = 0;
    for (size_t x = 0; x < levels.size(); ++x) {
      const float value = values_[x] + error * kLeft;
      // Adding half a step makes the truncation round to the nearest level. From 256 levels to 2
      // the step is 255: a value of 100 gives (100 + 127.5) / 255 = 0.89, so level 0, and an error
      // of 100. If the next pixel is also 100 and has no error from above, it becomes 143.75,
      // gives 1.06, so level 1, and leaves an error of -111.25.
      levels[x] = ClampedLevel((value + halfRatio) * inverseRatio, top);
      errors_[x + 1] = error = value - ratio * static_cast<float>(levels[x]);
    }
  }

  DataClass sourceClass_;
  uint32_t top_;
  float ratio_;
  Block<float> values_;
  Block<float> errors_;  // Those of the last line, with a 0 at each end.
  ValueRow result_;
};

// `Fixed` must hold the highest source level with `fractionBits` more.
template <class P, class Fixed, int fractionBits>
class OrderedDither {
 public:
  OrderedDither(const FormatRec& source, const FormatRec& out, const DitherMatrix& matrix)
      : matrix_(matrix),
        sourceTop_(source.levels - 1),
        scale_((Fixed{out.levels - 1} << fractionBits) / sourceTop_),
        result_(out) {}

  void operator()(Bytes source, Line out) {
    const auto thresholds = nextThresholds();
    const auto pixels = Pixels<P>(source);
    const auto levels = result_.values();
    const P top = sourceTop_;
    const Fixed scale = scale_;
    for (size_t start = 0; start < levels.size(); start += kDitherPeriod) {
      const size_t count = std::min(kDitherPeriod, levels.size() - start);
      for (size_t i = 0; i < count; ++i) {
        // A pixel above the highest source level counts as that level. With 256 levels to 2 and 22
        // fraction bits the scale is 16448, so a pixel of 128 becomes 2105344, about half a level.
        // In a matrix of order 2, the entries 0 and 1 leave it at level 0, while 2 and 3 lift it
        // to 1.
        levels[start + i] = (std::min(pixels[start + i], top) * scale + thresholds[i]) >> fractionBits;
      }
    }
    result_.store(out);
  }

 private:
  std::array<Fixed, kDitherPeriod> nextThresholds() {
    std::array<Fixed, kDitherPeriod> thresholds;
    for (size_t x = 0; x < kDitherPeriod; ++x) {
      // This is (entry + 1/2) / 2^order of one output level in fixed point. It lies strictly
      // between 0 and 1 level, so a pixel of 0 stays 0.
      thresholds[x] = (Fixed{matrix_.at(x, y_)} * 2 + 1) << (fractionBits - 1 - matrix_.order);
    }
    // The matrix row follows from the number of calls, so the kernel has to be called once for
    // each line, in order.
    ++y_;
    return thresholds;
  }

  // Held by reference, so the matrix must outlive the kernel.
  const DitherMatrix& matrix_;
  P sourceTop_;
  Fixed scale_;
  ValueRow result_;
  size_t y_ = 0;
};

// The 22 fraction bits leave 10 of 32 for the level, and the 39 leave 25 of 64.
RowKernel OrderedKernel(const FormatRec& source, const FormatRec& out, uint8_t order) {
  const DitherMatrix& matrix = DitherMatrixOfOrder(order);
  if (source.dataClass == DataClass::Byte) return OrderedDither<uint8_t, uint32_t, 22>(source, out, matrix);
  if (source.dataClass == DataClass::Pair) return OrderedDither<uint16_t, uint64_t, 39>(source, out, matrix);
  return OrderedDither<uint32_t, uint64_t, 39>(source, out, matrix);
}

}  // namespace

ElementRuntime AnalyzeDither(ElementDefRec& definition) {
  const bool isOrdered = definition.techniqueAs<DitherTechnique>() == DitherTechnique::Ordered;
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec &source = definition.inputs[0].formats[band], &out = definition.outputFormats[band];
    // OrderedKernel has no case for bits and would read them as 32-bit pixels, so a selected bit
    // band is refused here.
    if (isOrdered && source.dataClass == DataClass::Bit && Selects(definition.raw<wire::Dither>().bandMask, band)) {
      throw ElementError(FloErrorCode::Implementation);
    }
    if (source.levels == out.levels) {
      element->bypassBand(band);
    } else if (isOrdered) {
      element->mapBand(band, OrderedKernel(source, out, definition.technique<wire::OrderedDither>().thresholdOrder));
    } else {
      element->mapBand(band, ErrorDiffusion(source, out));
    }
  }
  return element;
}

}  // namespace quorix::xie
