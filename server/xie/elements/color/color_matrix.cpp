#include "server/xie/elements/color/color_matrix.h"

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {
namespace {

constexpr int kByteFractionBits = 20, kPairFractionBits = 12;

float Dot(const Color& a, const Color& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Color Times(const PerBand<Color>& matrix, const Color& color) {
  return {Dot(matrix[0], color), Dot(matrix[1], color), Dot(matrix[2], color)};
}

// Works in place, on three lines of floats.
template <class Function>
void TransformColors(std::span<const Line> lines, Function function) {
  const auto a = Pixels<float>(lines[0]), b = Pixels<float>(lines[1]), c = Pixels<float>(lines[2]);
  for (size_t x = 0; x < a.size(); ++x) {
    const Color color = function(Color{a[x], b[x], c[x]});
    a[x] = color[0];
    b[x] = color[1];
    c[x] = color[2];
  }
}

auto MatrixFloatKernel(const ColorConversion& conversion, std::span<const FormatRec> sources) {
  return [conversion, sources](const Rows& rows) {
    for (size_t band = 0; band < sources.size(); ++band) {
      LoadFloats(sources[band].dataClass, rows.in[band], Pixels<float>(rows.out[band]));
    }
    if (conversion.before) TransformColors(rows.out, conversion.before);
    TransformColors(rows.out, [matrix = conversion.matrix](const Color& color) { return Times(matrix, color); });
    if (conversion.after) TransformColors(rows.out, conversion.after);
  };
}

class FixedPointKernel {
 public:
  FixedPointKernel(ColorConversion conversion, std::span<const FormatRec> sources, std::span<const FormatRec> outputs)
      : sources_(ValueRows(sources)), results_(ValueRows(outputs)) {
    const auto isByte = [](const FormatRec& band) { return band.dataClass == DataClass::Byte; };
    const bool allBytes = std::ranges::all_of(sources, isByte) && std::ranges::all_of(outputs, isByte);
    fractionBits_ = allBytes ? kByteFractionBits : kPairFractionBits;
    const auto toFixed = [this](double value) -> int64_t { return Saturate<int32_t>(value * (1 << fractionBits_)); };

    for (size_t band = 0; band < outputs.size(); ++band) {
      const uint32_t top = outputs[band].levels - 1;
      conversion.scaleRow(band, top);
      const Color& row = conversion.matrix[band];
      const float offset = conversion.offsetIsOnInput ? -Dot(row, conversion.offset) : conversion.offset[band];
      sums_[band] = {{toFixed(row[0]), toFixed(row[1]), toFixed(row[2])}, toFixed(offset) + toFixed(0.5), top};
    }
  }

  void operator()(const Rows& rows) {
    const auto a = sources_[0].load(rows.in[0]), b = sources_[1].load(rows.in[1]), c = sources_[2].load(rows.in[2]);
    const int fractionBits = fractionBits_;
    for (size_t band = 0; band < results_.size(); ++band) {
      const auto [weights, offset, top] = sums_[band];
      const auto levels = results_[band].values();
      for (size_t x = 0; x < levels.size(); ++x) {
        const int64_t sum = weights[0] * a[x] + weights[1] * b[x] + weights[2] * c[x] + offset;
        levels[x] = std::clamp<int64_t>(sum >> fractionBits, 0, top);
      }
      results_[band].store(rows.out[band]);
    }
  }

 private:
  struct Sum {
    PerBand<int64_t> weights;
    int64_t offset, top;
  };

  std::vector<ValueRow> sources_, results_;
  int fractionBits_;
  PerBand<Sum> sums_{};
};

}  // namespace

void ColorConversion::setMatrix(const std::array<double, 9>& values) {
  for (size_t i = 0; i < values.size(); ++i) matrix[i / 3][i % 3] = static_cast<float>(values[i]);
}

void ColorConversion::scaleRow(size_t row, double factor) {
  for (float& value : matrix[row]) value = static_cast<float>(value * factor);
}

void ColorConversion::scaleColumn(size_t column, double factor) {
  for (Color& row : matrix) row[column] = static_cast<float>(row[column] * factor);
}

PerBand<double> YCCRanges(const ColorSpaceParams& space) {
  const double scale = space.scale.value();
  return {scale, 1.3409 * scale, 1.6327 * scale};
}

Color YCCOffsets(std::span<const FormatRec> bands) {
  return {0, 0.612f * static_cast<float>(bands[1].levels - 1), 0.5373f * static_cast<float>(bands[2].levels - 1)};
}

ElementRuntime MakeColorConverter(ElementDefRec& definition, const ColorConversion& conversion) {
  const auto sources = definition.inputs[0].bands();
  ColorConversion scaled = conversion;
  for (size_t band = 0; band < sources.size(); ++band) {
    if (sources[band].isConstrained()) scaled.scaleColumn(band, 1.0 / (sources[band].levels - 1));
  }
  auto element = std::make_unique<RowElement>(definition);
  if (definition.outputFormats[0].isConstrained()) {
    element->mapAllBands(FixedPointKernel(scaled, sources, definition.outputBands()));
  } else {
    element->mapAllBands(MatrixFloatKernel(scaled, sources));
  }
  return element;
}

}  // namespace quorix::xie
