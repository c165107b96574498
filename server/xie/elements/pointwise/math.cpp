// Math: one of six functions of every pixel.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "server/xie/elements/lookup.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

constexpr double kLargestExponent = 86.7228394;

// Zero, negative numbers and NaNs fail the test and give 0. The factor changes the base: for Log2
// of 8, 2.079 * 1.443 gives 3.
float Logarithm(double a, double factor) { return a > 0 ? static_cast<float>(std::log(a) * factor) : 0; }

float Exp(float a) {
  return a > kLargestExponent ? std::numeric_limits<float>::max() : static_cast<float>(std::exp(double{a}));
}

float Ln(float a) { return Logarithm(a, 1); }
float Log2(float a) { return Logarithm(a, std::numbers::log2e); }
float Log10(float a) { return Logarithm(a, std::numbers::log10e); }
float Square(float a) { return a * a; }
// Negative numbers and NaNs give 0, so no NaN comes out.
float Sqrt(float a) { return a >= 0 ? std::sqrt(a) : 0; }

// The function is a template argument, so the loop can call it directly or have it inlined.
template <float (*function)(float)>
void FloatRun(Bytes source, Line out, Run run) {
  StoreRun<float>(out, run, [a = Pixels<float>(source)](size_t x) { return function(a[x]); });
}

// One function in two forms: ofValue fills the table for a band of levels, and ofFloatRun works on
// float pixels directly.
struct MathFunction {
  float (*ofValue)(float);
  void (*ofFloatRun)(Bytes source, Line out, Run run);
};

template <float (*function)(float)>
constexpr MathFunction kFunction{function, FloatRun<function>};

// By operator.
constexpr MathFunction kFunctions[] = {kFunction<Exp>,   kFunction<Ln>,     kFunction<Log2>,
                                       kFunction<Log10>, kFunction<Square>, kFunction<Sqrt>};

// The square of a whole number is whole; in single precision, adding the half that rounds it would round odd squares
// above 2^23 up.
template <class P>
RunKernel SquareKernel(uint32_t levels) {
  // In 64 bits even the square of the largest 32-bit pixel fits, so the limit is applied to the
  // true square. With 65536 levels, 300 gives 90000 and is stored as 65535.
  return [top = uint64_t{levels} - 1](Bytes source, Line out, Run run) {
    StoreRun<P>(out, run, [top, a = Pixels<P>(source)](size_t x) { return std::min(uint64_t{a[x]} * a[x], top); });
  };
}

RunKernel ChooseKernel(MathOp op, const FormatRec& band) {
  // The table is indexed by distance from Exp, so kFunctions must list the functions in the order
  // of the enumerators, beginning with Exp and without gaps.
  const MathFunction& function = kFunctions[static_cast<int>(op) - static_cast<int>(MathOp::Exp)];
  if (!band.isConstrained()) return function.ofFloatRun;
  // Pair and Quad squares are computed in integers. Smaller classes can use the table below, since
  // 255 * 255 = 65025 is still exact in a float.
  if (op == MathOp::Square && band.dataClass == DataClass::Pair) return SquareKernel<uint16_t>(band.levels);
  if (op == MathOp::Square && band.dataClass == DataClass::Quad) return SquareKernel<uint32_t>(band.levels);
  // The function runs once for each level and not for each pixel. Sqrt of level 10, for example,
  // is 3.16 before it is brought to a level.
  return TabulateLevels(
      band, [&](uint32_t level) { return NearestLevel(function.ofValue(static_cast<float>(level)), band.levels); });
}

}  // namespace

ElementRuntime AnalyzeMath(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Math>();
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    if (Selects(raw.bandMask, band)) {
      element->mapRuns(band, ChooseKernel(raw.op, definition.outputFormats[band]));
    } else {
      element->bypassBand(band);
    }
  }
  return element;
}

}  // namespace quorix::xie
