// The CLIP-SCALE technique of Constrain: the line through two points, level beyond them. Either end of the input and of
// the output may be the higher. Each kind of source has its own way of making the values between them whole.

#include <cmath>
#include <optional>

#include "server/xie/elements/levels/constrain.h"

namespace quorix::xie {
namespace {

struct Mapping {
  // Gives the output ends for a value at or beyond `low` or `high`, and else between(), held within those ends.
  template <class Value, class Between>
  uint32_t apply(Value value, Value low, Value high, Between between) const {
    if (rises() ? value >= high : value < low && value <= high) return outputHigh;
    if (rises() ? value <= low : value >= low) return outputLow;
    return std::clamp(Saturate<uint32_t>(between()), std::min(outputLow, outputHigh), std::max(outputLow, outputHigh));
  }

  bool rises() const { return inputHigh > inputLow; }
  double outputRange() const { return static_cast<double>(outputHigh) - outputLow; }

  double inputLow, inputHigh;
  uint32_t outputLow, outputHigh;
};

// `rounding` is added before the result is truncated.
auto FloatLine(const Mapping& map, float rounding) {
  const auto low = static_cast<float>(map.inputLow), high = static_cast<float>(map.inputHigh);
  const auto gain = static_cast<float>(map.outputRange() / (map.inputHigh - low));
  const auto bias = static_cast<float>(map.outputLow - double{gain} * low);
  return [=](float v) { return map.apply(v, low, high, [&] { return gain * v + bias + rounding; }); };
}

template <class Value>
auto Threshold(const Mapping& map) {
  return [map, middle = static_cast<Value>((map.inputLow + map.inputHigh) * 0.5)](Value v) {
    return (v > middle) == map.rises() ? map.outputHigh : map.outputLow;
  };
}

auto ExactLine(const Mapping& map) {
  return [map, gain = map.outputRange() / (map.inputHigh - map.inputLow)](double v) {
    return map.apply(v, map.inputLow, map.inputHigh, [&] { return map.outputLow + (v - map.inputLow) * gain + 0.5; });
  };
}

struct FixedPointLine {
  uint32_t operator()(uint32_t pixel) const {
    const int64_t v = static_cast<int32_t>(pixel);
    return map.apply(v, low, high, [&] { return (v * gain + bias) >> fractionBits; });
  }

  Mapping map;
  int fractionBits;
  int64_t low, high, gain, bias;
};

// Wider pixels leave less room for the fraction.
int FractionBits(DataClass output) {
  if (output == DataClass::Byte) return 22;
  return output == DataClass::Pair ? 14 : 6;
}

// None for a mapping that fixed point cannot follow.
std::optional<FixedPointLine> MakeFixedPointLine(const Mapping& map, const FormatRec& source, const FormatRec& out) {
  const double limit = std::ldexp(1, std::min<int>(source.stride, 31));
  const auto fits = [limit](double end) { return end >= 0 && end + 0.5 < limit; };
  const double span = map.inputHigh - map.inputLow;
  if (!fits(map.inputLow) || !fits(map.inputHigh) || std::abs(span) < 0.5 || map.outputRange() < 0) return {};

  const int fractionBits = FractionBits(out.dataClass);
  const int64_t one = int64_t{1} << fractionBits;
  const auto gain = Saturate<int64_t>(std::ldexp(map.outputRange(), fractionBits) / span);
  if (gain == 0) return {};
  const int64_t bias = map.outputLow * one - Saturate<int64_t>(map.inputLow) * gain + one / 2;
  return FixedPointLine{
      map, fractionBits, Saturate<int64_t>(map.inputLow + 0.5), Saturate<int64_t>(map.inputHigh + 0.5), gain, bias};
}

}  // namespace

RunKernel ClipScaleKernel(const wire::ClipScale& params, size_t band, const FormatRec& source, const FormatRec& out) {
  const Mapping map{params.inputLow[band].value(), params.inputHigh[band].value(), params.outputLow[band],
                    params.outputHigh[band]};
  const bool makesBits = out.dataClass == DataClass::Bit;
  if (source.dataClass == DataClass::Bit) return Tabulate(source, out, FloatLine(map, 0.5f));
  if (!source.isConstrained()) {
    return makesBits ? ComputedKernel<float>(out, Threshold<float>(map))
                     : ComputedKernel<float>(out, FloatLine(map, 0));
  }
  if (makesBits) return IntegerKernel(source, out, Threshold<double>(map));
  if (const auto line = MakeFixedPointLine(map, source, out)) return IntegerKernel(source, out, *line);
  return IntegerKernel(source, out, ExactLine(map));
}

}  // namespace quorix::xie
