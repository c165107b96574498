// ConvertToRGB: CIELAB, CIEXYZ, YCbCr or YCC become red, green and blue.

#include <algorithm>

#include "server/xie/elements/color/color_matrix.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

// Builds the conversion to RGB as a 3 x 3 matrix, with an optional offset and optional steps
// before and after it. The technique picks the function that fills the matrix; the analysis then
// puts the offset on the input side, adds clipping if asked, and hands the whole to
// MakeColorConverter. LabToXYZ is the step before the matrix. Its result is relative to white: L =
// 100 with a = b = 0 gives (1, 1, 1), so FromCIE has to scale the columns by a white point.
Color LabToXYZ(Color lab) {
  const float y = (lab[0] + 16) * (1.0f / 116), x = y + lab[1] * (1.0f / 500), z = y - lab[2] * (1.0f / 200);
  return {x * x * x, y * y * y, z * z * z};
}

Color ClipRGBPost(Color color) {
  for (float& value : color) value = value <= 1 ? std::max(value, 0.0f) : 1;  // NaN gives 1.
  return color;
}

// The colour that the matrix turns into (1, 1, 1).
PerBand<double> WhiteOf(const std::array<double, 9>& matrix) {
  // Both indices wrap at 3, which gives a cofactor its sign without a separate factor: cofactor(0,
  // 1) is m12 m20 - m10 m22.
  const auto at = [&](size_t row, size_t column) { return matrix[row % 3 * 3 + column % 3]; };
  const auto cofactor = [&](size_t r, size_t c) {
    return at(r + 1, c + 1) * at(r + 2, c + 2) - at(r + 1, c + 2) * at(r + 2, c + 1);
  };
  const double determinant = at(0, 0) * cofactor(0, 0) + at(0, 1) * cofactor(0, 1) + at(0, 2) * cofactor(0, 2);
  PerBand<double> white;
  for (size_t i = 0; i < white.size(); ++i) {
    // This is row i of the inverse matrix summed, which is the inverse applied to (1, 1, 1). A
    // singular matrix has its cofactors divided by 1 instead of 0.
    white[i] = (cofactor(0, i) + cofactor(1, i) + cofactor(2, i)) / (determinant == 0 ? 1 : determinant);
  }
  return white;
}

ColorConversion FromCIE(const ColorSpaceParams& space, bool isLab) {
  ColorConversion conversion;
  conversion.setMatrix(space.matrix);
  if (isLab) conversion.before = LabToXYZ;
  const bool shifts = space.whiteAdjust == WhiteAdjustTechnique::CIELabShift;
  if (!shifts && !isLab) return conversion;
  // Lab needs a white even without the shift. The matrix's own makes L = 100, a = b = 0 come out
  // as RGB (1, 1, 1).
  const PerBand<double> white = shifts ? space.illuminant : WhiteOf(space.matrix);
  for (size_t column = 0; column < white.size(); ++column) conversion.scaleColumn(column, white[column]);
  return conversion;
}

ColorConversion FromYCbCr(const ColorSpaceParams& space) {
  const double r = space.luma[0], g = std::clamp(space.luma[1], kLeastLuma, kMostLuma), b = space.luma[2];
  ColorConversion conversion;
  // Green is what remains of Y = r R + g G + b B once red and blue are known. Luma 0.299, 0.587,
  // 0.114 gives red 1.402 Cr and blue 1.772 Cb.
  conversion.setMatrix({1, 0, 2 - 2 * r,                                              //
                        (1 - b - r) / g, -2 * b * (1 - b) / g, -2 * r * (1 - r) / g,  //
                        1, 2 - 2 * b, 0});
  std::ranges::copy(space.bias, conversion.offset.begin());
  return conversion;
}

ColorConversion FromYCC(const ColorSpaceParams& space, std::span<const FormatRec> sources) {
  const double r = space.luma[0], g = std::max(space.luma[1], kLeastLuma), b = space.luma[2];
  ColorConversion conversion;
  conversion.setMatrix({1, 0, 1, (1 - b - r) / g, -b / g, -r / g, 1, 1, 0});
  // The first band alone decides whether the columns are scaled and an offset is set.
  if (!sources[0].isConstrained()) return conversion;
  for (size_t column = 0; column < sources.size(); ++column) conversion.scaleColumn(column, YCCRanges(space)[column]);
  conversion.offset = YCCOffsets(sources);
  return conversion;
}

ColorConversion SetupToRGB(const ElementDefRec& definition) {
  const auto& space = definition.technique<ColorSpaceParams>();
  const auto technique = definition.techniqueAs<ColorSpace>();
  if (technique == ColorSpace::YCbCr) return FromYCbCr(space);
  if (technique == ColorSpace::YCC) return FromYCC(space, definition.inputs[0].bands());
  return FromCIE(space, technique == ColorSpace::CIELab);
}

}  // namespace

ElementRuntime AnalyzeConvertToRGB(ElementDefRec& definition) {
  ColorConversion conversion = SetupToRGB(definition);
  conversion.offsetIsOnInput = true;
  if (definition.technique<ColorSpaceParams>().gamut == GamutTechnique::ClipRGB) conversion.after = ClipRGBPost;
  return MakeColorConverter(definition, conversion);
}

}  // namespace quorix::xie
