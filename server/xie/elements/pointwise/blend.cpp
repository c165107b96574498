// Blend: mixes a source with a second source or a constant, by one weight or by the pixels of an alpha plane. Where
// any input has no pixel, the first source stays as it is.

#include <optional>

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {
namespace {

// Results are truncated, so a sum that should fall just short of a level must not be rounded up to it.
using Extended = long double;

struct Operands {
  Bytes first;
  Bytes second;                     // Empty with a constant.
  std::span<const uint32_t> alpha;  // Empty without an alpha plane.
  float weight;                     // Of the second operand; with an alpha plane, for each of its levels.
  float weightedConstant;
  uint32_t top;
};

template <class P>
void BlendRun(const Operands& in, Line out, Run run) {
  const auto first = Pixels<P>(in.first), second = Pixels<P>(in.second);
  const Extended weight = in.weight, rest = 1 - in.weight, constant = in.weightedConstant;
  const auto store = [&](auto mix) {
    StoreRun<P>(out, run, [&](size_t x) { return ClampedPixel<P>(mix(x), in.top); });
  };
  if (in.alpha.empty() && second.empty()) {
    store([&](size_t x) { return first[x] * rest + constant; });
  } else if (in.alpha.empty()) {
    store([&](size_t x) { return first[x] * rest + second[x] * weight; });
  } else if (second.empty()) {
    store([&](size_t x) { return (1 - in.alpha[x] * weight) * first[x] + static_cast<float>(in.alpha[x]) * constant; });
  } else {
    store([&](size_t x) {
      const Extended share = static_cast<float>(in.alpha[x] * weight);
      return (1 - share) * first[x] + share * second[x];
    });
  }
}

class BandBlend {
 public:
  BandBlend(const wire::Blend& raw, size_t band, std::span<InputBand* const> inputs) : hasSecondSource_(raw.src2) {
    const FormatRec& format = inputs.front()->format();
    kernel_ = ForNumberType(format.dataClass, []<class P>(P) { return &BlendRun<P>; });
    const double alphaConstant = raw.alphaConstant.value();
    operands_.weight = static_cast<float>(raw.alpha ? 1 / alphaConstant : alphaConstant);
    operands_.weightedConstant = static_cast<float>(raw.constant[band].value() * operands_.weight);
    operands_.top = format.levels - 1;
    width_ = commonWidth_ = format.width;
    for (const InputBand* input : inputs) commonWidth_ = std::min(commonWidth_, input->format().width);
    if (raw.alpha) alpha_.emplace(inputs.back()->format());
  }

  void operator()(const Rows& rows) {
    const uint32_t end = std::ranges::any_of(rows.in, &Bytes::empty) ? 0 : commonWidth_;
    if (end < width_) std::ranges::copy(rows.in[0], rows.out[0].begin());
    if (end == 0) return;
    operands_.first = rows.in[0];
    if (hasSecondSource_) operands_.second = rows.in[1];
    if (alpha_) operands_.alpha = alpha_->load(rows.in.back());
    for (const Run run : rows.runs) {
      if (run.x < end) kernel_(operands_, rows.out[0], {run.x, std::min(run.count, end - run.x)});
    }
  }

 private:
  bool hasSecondSource_;
  void (*kernel_)(const Operands&, Line, Run);
  Operands operands_{};
  std::optional<ValueRow> alpha_;
  uint32_t width_, commonWidth_;
};

// There is no kernel for bits, even in a band that the mask leaves out, nor for a plane of floats.
void CheckClasses(const ElementDefRec& definition, const wire::Blend& raw) {
  const auto isBit = [](const FormatRec& band) { return band.dataClass == DataClass::Bit; };
  if (std::ranges::any_of(definition.inputs[0].bands(), isBit)) throw ElementError(FloErrorCode::Implementation);
  if (!raw.alpha) return;
  const FormatRec& plane = definition.inputs[raw.src2 ? 2 : 1].formats[0];
  if (isBit(plane) || !plane.isConstrained()) throw ElementError(FloErrorCode::Implementation);
}

}  // namespace

ElementRuntime AnalyzeBlend(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Blend>();
  CheckClasses(definition, raw);
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    if (!Selects(raw.bandMask, band)) {
      element->bypassBand(band);
      continue;
    }
    std::vector inputs{&element->open(0, band)};
    if (raw.src2) inputs.push_back(&element->open(1, band));
    // The first band of the alpha plane weights them all.
    if (raw.alpha) inputs.push_back(&element->open(inputs.size(), 0));
    element->addPass({.inputs = inputs,
                      .outputs = {&element->output(band)},
                      .copiesOutsideDomain = true,
                      .kernel = BandBlend(raw, band, inputs)});
  }
  return element;
}

}  // namespace quorix::xie
