// MatchHistogram: remaps the levels of an image so that its histogram comes near a given shape. The image is read
// twice, first to count and then to map, so all of it is held in between.

#include <cmath>
#include <numbers>
#include <numeric>

#include "server/xie/elements/lookup.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

// Only the proportions between the weights matter, because CumulativeTarget divides by their
// total. Factors that are the same for every level, such as the logarithm and the square root
// below, cancel out there.
double TargetWeight(const ElementDefRec& definition, uint32_t level, uint32_t levels) {
  switch (definition.techniqueAs<HistogramShape>()) {
    case HistogramShape::Gaussian: {
      const auto& shape = definition.technique<wire::GaussianHistogram>();
      const double distance = level - shape.mean.value(), sigma = shape.sigma.value();
      return std::exp(-distance * distance / (2 * sigma * sigma)) * (1 / std::sqrt(2 * std::numbers::pi));
    }
    case HistogramShape::Hyperbolic: {
      const auto& shape = definition.technique<wire::HyperbolicHistogram>();
      const double constant = shape.constant.value();
      // With a positive constant the weight is greatest at level 0 and falls as levels rise. A
      // nonzero shapeFactor mirrors this, putting the greatest weight at the top level.
      return 1 / (std::log(1 / constant + 1) * (constant + (shape.shapeFactor ? levels - 1 - level : level)));
    }
    default:
      return 1.0 / levels;
  }
}

std::vector<float> CumulativeTarget(const ElementDefRec& definition, uint32_t levels) {
  std::vector<float> target(levels);
  for (uint32_t level = 0; level < levels; ++level) {
    target[level] = static_cast<float>(TargetWeight(definition, level, levels));
  }
  const double total = std::accumulate(target.begin(), target.end(), 0.0);
  // A narrow Gaussian far from every level can underflow to 0 throughout. The scale of 1 then
  // avoids a division by zero and leaves a target of zeros.
  const double scale = total == 0 ? 1 : 1 / total;
  double sum = 0;
  for (float& weight : target) weight = static_cast<float>((sum += weight) * scale);
  return target;
}

// The level, from `match` on, where the target comes nearest to `share`. A tie goes to the higher one.
uint32_t NearestTarget(std::span<const float> target, float share, uint32_t match) {
  // With weights that are not negative the target never falls, so the search can stop at the first
  // level whose successor lies farther away.
  const auto distance = [&](uint32_t level) { return std::abs(share - target[level]); };
  while (match + 1 < target.size() && distance(match) != 0 && !(distance(match + 1) > distance(match))) ++match;
  return match;
}

// For counts of 2, 0, 2, 4 the running shares are 0.25, 0.25, 0.5 and 1. Against an even target of
// 0.25, 0.5, 0.75, 1 they give the table 0, 0, 1, 3.
std::vector<uint32_t> MatchCumulative(std::span<const uint64_t> counts, std::span<const float> target) {
  // At least 1, so that an image with no counted pixels gives shares of 0 and not NaN.
  const auto total = static_cast<double>(std::max<uint64_t>(std::reduce(counts.begin(), counts.end()), 1));
  std::vector<uint32_t> table;
  uint64_t sum = 0;
  uint32_t match = 0;
  for (const uint64_t count : counts) {
    sum += count;
    // Each search starts from the last match, so the table never decreases and the target is swept
    // only once.
    match = NearestTarget(target, static_cast<float>(static_cast<double>(sum) / total), match);
    table.push_back(match);
  }
  return table;
}

class MatchHistogram : public RowElement {
 public:
  explicit MatchHistogram(ElementDefRec& definition) : RowElement(definition) {
    // Goes through `this` because mapping_ is still empty here. activate() holds back the base
    // class until it is set.
    mapRuns(0, [this](Bytes source, Line out, Run run) { mapping_(source, out, run); });
  }

 private:
  void activate() override {
    if (!mapping_ && countLines()) {
      // Masked pixels that are no level of the band may have been counted too, and are left out
      // here.
      const auto table =
          MatchCumulative(std::span(counts_).first(format_.levels), CumulativeTarget(definition(), format_.levels));
      mapping_ = TabulateLevels(format_, [&](uint32_t level) { return table[level]; });
    }
    if (mapping_) RowElement::activate();
  }

  // True once the last line has been counted.
  bool countLines() {
    // When this stops early the current line has not been advanced past, so the next activation
    // resumes with it and counts no line twice.
    for (; counted_.available() && domain_.startLine(counted_.currentLine()); counted_.advance()) {
      const auto pixels = row_.load(counted_.line());
      for (const Run run : domain_.runs()) {
        for (const uint32_t pixel : pixels.subspan(run.x, run.count)) ++counts_[pixel & mask_];
      }
    }
    return counted_.isExhausted();
  }

  // The members below are initialised in this order and each builds on earlier ones, so the order
  // must be kept.
  InputBand& counted_ = open(0, 0);
  const FormatRec& format_ = counted_.format();
  const uint32_t mask_ = LevelTableMask(format_);
  ProcessDomain domain_{*this, format_.width};
  ValueRow row_{format_};
  Block<uint64_t> counts_ = Block<uint64_t>(mask_ + 1);
  RunKernel mapping_;
};

}  // namespace

ElementRuntime AnalyzeMatchHistogram(ElementDefRec& definition) { return std::make_unique<MatchHistogram>(definition); }

}  // namespace quorix::xie
