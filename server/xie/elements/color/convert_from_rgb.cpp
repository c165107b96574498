// ConvertFromRGB: red, green and blue become CIELAB, CIEXYZ, YCbCr or YCC.

#include <algorithm>
#include <cmath>

#include "server/xie/elements/color/color_matrix.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

constexpr double kLeastWhiteComponent = 0.0001;

// The cube root holds all the way down to black: there is no linear segment.
Color XYZToLabPost(Color xyz) {
  const double x = std::cbrt(double{xyz[0]}), y = std::cbrt(double{xyz[1]}), z = std::cbrt(double{xyz[2]});
  return {static_cast<float>(116 * y - 16), static_cast<float>(500 * (x - y)), static_cast<float>(200 * (y - z))};
}

ColorConversion ToCIE(const ColorSpaceParams& space, bool isLab) {
  ColorConversion conversion;
  conversion.setMatrix(space.matrix);
  if (isLab) conversion.after = XYZToLabPost;

  const auto& m = space.matrix;
  PerBand<double> white{1, 1, 1};
  if (space.whiteAdjust == WhiteAdjustTechnique::CIELabShift) {
    white = space.illuminant;
  } else if (isLab) {
    white = {m[0] + m[1] + m[2], m[3] + m[4] + m[5], m[6] + m[7] + m[8]};
  }
  if (std::ranges::min(white) < kLeastWhiteComponent) return conversion;
  for (size_t row = 0; row < white.size(); ++row) conversion.scaleRow(row, 1 / white[row]);
  return conversion;
}

ColorConversion ToYCbCr(const ColorSpaceParams& space) {
  const auto luma = [&](size_t band) { return std::clamp(space.luma[band], kLeastLuma, kMostLuma); };
  const double r = luma(0), g = luma(1), b = luma(2);
  ColorConversion conversion;
  conversion.setMatrix({r, g, b,                                      //
                        -0.5 * r / (1 - b), -0.5 * g / (1 - b), 0.5,  //
                        0.5, -0.5 * g / (1 - r), -0.5 * b / (1 - r)});
  std::ranges::copy(space.bias, conversion.offset.begin());
  return conversion;
}

ColorConversion ToYCC(const ColorSpaceParams& space, std::span<const FormatRec> outputs) {
  const double r = space.luma[0], g = std::max(space.luma[1], kLeastLuma), b = space.luma[2];
  ColorConversion conversion;
  conversion.setMatrix({r, g, b, -r, -g, 1 - b, 1 - r, -g, -b});
  if (!outputs[0].isConstrained()) return conversion;
  for (size_t row = 0; row < outputs.size(); ++row) conversion.scaleRow(row, 1 / YCCRanges(space)[row]);
  conversion.offset = YCCOffsets(outputs);
  return conversion;
}

ColorConversion SetupFromRGB(ElementDefRec& definition) {
  const auto& space = definition.technique<ColorSpaceParams>();
  const auto technique = definition.techniqueAs<ColorSpace>();
  if (technique == ColorSpace::YCbCr) return ToYCbCr(space);
  if (technique == ColorSpace::YCC) return ToYCC(space, definition.outputBands());
  return ToCIE(space, technique == ColorSpace::CIELab);
}

}  // namespace

ElementRuntime AnalyzeConvertFromRGB(ElementDefRec& definition) {
  return MakeColorConverter(definition, SetupFromRGB(definition));
}

}  // namespace quorix::xie
