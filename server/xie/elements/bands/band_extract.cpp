// BandExtract: one band as the weighted sum of three and a bias. Constrained data are summed in fixed point.

#include "server/xie/elements/lookup.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

constexpr int kFractionBits = 6;
constexpr int64_t kOne = 1 << kFractionBits;
constexpr float kSumLimit = 1 << 25;
constexpr float kLargestShiftWeight = 1 << 14;

float Coefficient(const wire::BandExtract& raw, size_t band) {
  return static_cast<float>(raw.coefficients[band].value());
}

void CheckSumRange(const wire::BandExtract& raw, std::span<const FormatRec> bands) {
  float highest = static_cast<float>(raw.bias.value()), lowest = highest;
  for (size_t band = 0; band < bands.size(); ++band) {
    const float coefficient = Coefficient(raw, band);
    (coefficient >= 0 ? highest : lowest) += coefficient * static_cast<float>(bands[band].levels - 1);
  }
  if (highest >= kSumLimit) throw ValueError(Saturate<int32_t>(highest));
  if (lowest <= -kSumLimit) throw ValueError(Saturate<int32_t>(lowest));
}

// Such a band needs no table, however deep it is.
bool IsShift(float coefficient, const FormatRec& band) {
  if (band.levels <= 2 || coefficient < 1 || coefficient > kLargestShiftWeight) return false;
  const auto whole = static_cast<uint32_t>(coefficient);
  return static_cast<float>(whole) == coefficient && std::has_single_bit(whole);
}

Block<int64_t> ProductTable(double coefficient, const FormatRec& band) {
  Block<int64_t> table(LevelTableMask(band) + 1);
  for (uint32_t level = 0; level < band.levels; ++level) table[level] = Saturate<int64_t>(coefficient * level * kOne);
  return table;
}

class FixedPointSum {
 public:
  explicit FixedPointSum(const ElementDefRec& definition)
      : format_(definition.outputFormats[0]), sums_(format_.width), result_(format_) {
    const auto& raw = definition.raw<wire::BandExtract>();
    const auto bands = definition.inputs[0].bands();
    CheckSumRange(raw, bands);

    // Bands of one class are treated alike: all by shifts, with a whole bias, or else all by tables.
    bool areAlike = format_.dataClass != DataClass::Bit, allShifts = true;
    for (size_t band = 0; band < bands.size(); ++band) {
      areAlike &= bands[band].dataClass == bands[0].dataClass && bands[band].dataClass != DataClass::Bit;
      allShifts &= IsShift(Coefficient(raw, band), bands[band]);
    }
    const double bias = raw.bias.value();
    bias_ = areAlike && allShifts ? Saturate<int64_t>(bias) * kOne : Saturate<int64_t>(bias * kOne);
    for (size_t band = 0; band < bands.size(); ++band) {
      const float coefficient = Coefficient(raw, band);
      Term& term = terms_.emplace_back(Term{ValueRow(bands[band]), 0, {}});
      if (areAlike ? allShifts : coefficient == 0 || IsShift(coefficient, bands[band])) {
        term.weight = static_cast<int64_t>(coefficient) * kOne;
      } else {
        term.table = ProductTable(raw.coefficients[band].value(), bands[band]);
      }
    }
  }

  void operator()(const Rows& rows) {
    std::ranges::fill(sums_, bias_);
    for (size_t band = 0; band < terms_.size(); ++band) add(terms_[band], rows.in[band]);
    const int64_t top = format_.levels - 1;
    if (format_.dataClass == DataClass::Bit) {
      std::ranges::transform(sums_, result_.values().begin(), [](int64_t sum) { return sum > 0; });
    } else {
      std::ranges::transform(sums_, result_.values().begin(),
                             [top](int64_t sum) { return std::clamp<int64_t>(sum >> kFractionBits, 0, top); });
    }
    result_.store(rows.out[0]);
  }

 private:
  struct Term {
    ValueRow row;
    int64_t weight;  // For a band without a table.
    Block<int64_t> table;
  };

  void add(Term& term, Bytes line) {
    const auto pixels = term.row.load(line);
    if (term.table.empty()) {
      for (size_t x = 0; x < pixels.size(); ++x) sums_[x] += pixels[x] * term.weight;
    } else {
      const size_t mask = term.table.size() - 1;
      for (size_t x = 0; x < pixels.size(); ++x) sums_[x] += term.table[pixels[x] & mask];
    }
  }

  FormatRec format_;
  int64_t bias_ = 0;
  std::vector<Term> terms_;
  Block<int64_t> sums_;
  ValueRow result_;
};

auto FloatSum(const wire::BandExtract& raw) {
  const PerBand<float> c{Coefficient(raw, 0), Coefficient(raw, 1), Coefficient(raw, 2)};
  return [c, bias = static_cast<float>(raw.bias.value())](const Rows& rows) {
    const auto p0 = Pixels<float>(rows.in[0]), p1 = Pixels<float>(rows.in[1]), p2 = Pixels<float>(rows.in[2]);
    StoreRun<float>(rows.out[0], rows.runs[0],
                    [=](size_t x) { return p2[x] * c[2] + p1[x] * c[1] + p0[x] * c[0] + bias; });
  };
}

}  // namespace

ElementRuntime AnalyzeBandExtract(ElementDefRec& definition) {
  auto element = std::make_unique<RowElement>(definition);
  if (definition.outputFormats[0].isConstrained()) {
    element->mapAllBands(FixedPointSum(definition));
  } else {
    element->mapAllBands(FloatSum(definition.raw<wire::BandExtract>()));
  }
  return element;
}

}  // namespace quorix::xie
