// What ConvertFromRGB and ConvertToRGB share. Every colour space is a matrix and an offset, for values from 0 to 1,
// with at most one curve before or after them; the kernel scales them to the levels of constrained bands.

#ifndef QUORIX_SERVER_XIE_ELEMENTS_COLOR_COLOR_MATRIX_H
#define QUORIX_SERVER_XIE_ELEMENTS_COLOR_COLOR_MATRIX_H

#include "server/xie/engine/definitions/element_params.h"
#include "server/xie/engine/runtime/element_runtime.h"

namespace quorix::xie {

using Color = PerBand<float>;

// The luma weights that serve as divisors are held within these.
constexpr double kLeastLuma = 0.01, kMostLuma = 0.99;

struct ColorConversion {
  void setMatrix(const std::array<double, 9>& values);
  void scaleRow(size_t row, double factor);
  void scaleColumn(size_t column, double factor);

  PerBand<Color> matrix{};  // By row.
  Color offset{};           // In levels; it applies to constrained output alone.
  bool offsetIsOnInput = false;

  // These apply to unconstrained output alone.
  Color (*before)(Color) = nullptr;
  Color (*after)(Color) = nullptr;
};

// What a YCC band's range of levels stands for, and the levels that stand for 0.
PerBand<double> YCCRanges(const ColorSpaceParams& space);
Color YCCOffsets(std::span<const FormatRec> bands);

ElementRuntime MakeColorConverter(ElementDefRec& definition, const ColorConversion& conversion);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ELEMENTS_COLOR_COLOR_MATRIX_H
