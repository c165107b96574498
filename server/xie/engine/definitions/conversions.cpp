// The preparation of the elements that regroup bands or change the colour model or the range of levels.

#include <utility>

#include "server/dix/colormaps/colormaps.h"
#include "server/dix/resources.h"
#include "server/xie/engine/definitions/preparation.h"
#include "server/xie/engine/photoflo.h"

namespace quorix::xie {
namespace {

constexpr uint8_t kMaxPrecision = 16;
constexpr double kSmallestYCCScale = 0.001;

void RequireThreeMatchingBands(const InputRec& source) {
  RequireMatch(source.bandCount == 3 && AreCanonic(source.bands()) && HaveOneSize(source.bands()));
}

ColormapRec& RequireColormap(XID id) {
  ColormapRec* colormap = LookupIDByType(id, RT_COLORMAP);
  if (!colormap) throw ResourceError(FloErrorCode::Colormap, id);
  return *colormap;
}

uint32_t PowerOfTwoFor(uint32_t range) { return static_cast<uint32_t>(uint64_t{1} << DepthForLevels(range)); }

uint32_t IndexLevels(const ColormapRec& colormap, size_t sourceBands) {
  const VisualRec& visual = *colormap.pVisual;
  if (visual.visualClass == StaticGray || visual.visualClass == GrayScale) {
    RequireMatch(sourceBands == 1);
  } else if (visual.visualClass != PseudoColor) {
    const Mask red = visual.redMask >> visual.offsetRed;
    const Mask green = visual.greenMask >> visual.offsetGreen;
    const Mask blue = visual.blueMask >> visual.offsetBlue;
    if (red & green & blue) {
      RequireMatch(sourceBands == 3 || colormap.isDynamic() || (red == green && green == blue));
      return (red + 1) * (green + 1) * (blue + 1);
    }
  }
  return PowerOfTwoFor(visual.ColormapEntries);
}

std::shared_ptr<ColorListRec> ClaimColorList(XID id) {
  auto list = LookupColorList(id);
  if (!list) throw ResourceError(FloErrorCode::ColorList, id);
  if (std::exchange(list->inUse, true)) throw ElementError(FloErrorCode::Access);
  return list;
}

bool PrepTechAllocAll(const InputRec& source, const ConvertToIndexParams& params) {
  size_t bits = 0;
  for (const FormatRec& band : source.bands()) bits += band.depth;
  return params.colormap.get()->isDynamic() && params.colorList && (source.bandCount == 1 ? bits <= 16 : bits < 32);
}

bool PrepTechClipScale(ElementDefRec& definition) {
  const auto& scale = definition.technique<wire::ClipScale>();
  for (size_t band = 0; band < definition.bandCount; ++band) {
    if (scale.inputLow[band].value() == scale.inputHigh[band].value()) return false;
    if (std::max(scale.outputLow[band], scale.outputHigh[band]) >= definition.outputFormats[band].levels) return false;
  }
  return true;
}

void PrepTechLumaChroma(ElementDefRec& definition) {
  const auto& space = definition.technique<ColorSpaceParams>();
  if (AreConstrained(definition.outputBands())) {
    for (size_t band = 0; band < definition.bandCount; ++band)
      definition.outputFormats[band].levels = space.levels[band];
    RequireMatch(SetOutputsFromLevels(definition));
  }
  if (definition.techniqueAs<ColorSpace>() == ColorSpace::YCC && space.scale.value() < kSmallestYCCScale) {
    throw ValueError(space.scale.bits);
  }
}

}  // namespace

void PrepBandCombine(ElementDefRec& definition) {
  const bool constrained = definition.inputs[0].formats[0].isConstrained();
  definition.bandCount = 3;
  for (size_t band = 0; band < 3; ++band) {
    const FormatRec& format = definition.outputFormats[band] = definition.inputs[band].formats[0];
    RequireMatch(definition.inputs[band].bandCount == 1 && format.isCanonic());
    RequireMatch(format.isConstrained() == constrained && format.levels <= kMaxTripleBandLevels);
  }
}

void PrepBandExtract(ElementDefRec& definition) {
  RequireThreeMatchingBands(definition.inputs[0]);
  definition.bandCount = 1;
  if (!definition.outputFormats[0].isConstrained()) return;
  definition.outputFormats[0].levels = definition.raw<wire::BandExtract>().levels;
  RequireMatch(SetOutputsFromLevels(definition));
}

void PrepBandSelect(ElementDefRec& definition) {
  const InputRec& source = definition.inputs[0];
  const uint8_t band = definition.raw<wire::BandSelect>().bandNumber;
  RequireMatch(source.bandCount == 3 && AreCanonic(source.bands()));
  if (band >= 3) throw ValueError(band);
  definition.bandCount = 1;
  definition.outputFormats = {source.formats[band]};
}

void PrepConvertFromIndex(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ConvertFromIndex>();
  if (!IsBetween(raw.bandClass, BandClass::Single, BandClass::Triple) ||
      !IsBetween<int>(raw.precision, 1, kMaxPrecision)) {
    throw ValueError(raw.precision);
  }
  ColormapRec& colormap = RequireColormap(raw.colormap);
  definition.privateParams = ConvertFromIndexParams{&colormap};
  const VisualRec& visual = *colormap.pVisual;
  const uint32_t range =
      colormap.isDecomposed() ? (visual.redMask | visual.greenMask | visual.blueMask) + 1 : visual.ColormapEntries;
  FormatRec format = definition.outputFormats[0];
  RequireMatch(definition.bandCount == 1 && format.isConstrained() && format.levels == PowerOfTwoFor(range));
  format.levels = 1 << raw.precision;
  definition.bandCount = raw.bandClass == BandClass::Single ? 1 : 3;
  definition.outputFormats.fill(format);
  RequireMatch(SetOutputsFromLevels(definition));
}

void PrepConvertToIndex(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ConvertToIndex>();
  const InputRec& source = definition.inputs[0];
  RequireMatch(AreConstrained(source.bands()) && HaveOneSize(source.bands()));
  auto& params = definition.privateParams.emplace<ConvertToIndexParams>();
  if (raw.colorList) params.colorList = ClaimColorList(raw.colorList);
  const ColormapRec& colormap = RequireColormap(raw.colormap);
  params.colormap = ColormapRef(raw.colormap);

  definition.bandCount = 1;
  definition.outputFormats[0].levels = IndexLevels(colormap, source.bandCount);
  RequireMatch(SetOutputsFromLevels(definition));
  if (!PrepTechAllocAll(source, params)) throw definition.techniqueError();

  ColorListRec& list = *params.colorList;
  list.reset();
  list.client = definition.flo.runClient;
  list.colormap = params.colormap;
}

void DebriefConvertToIndex(ElementDefRec& definition, bool ok) {
  const std::any held = std::exchange(definition.privateParams, {});
  const auto* params = std::any_cast<ConvertToIndexParams>(&held);
  if (!params || !params->colorList) return;
  params->colorList->inUse = false;
  if (!ok || params->colorList->cells.empty()) params->colorList->reset();
}

void PrepConvertRGB(ElementDefRec& definition) {
  RequireThreeMatchingBands(definition.inputs[0]);
  const auto space = definition.techniqueAs<ColorSpace>();
  if (space == ColorSpace::YCbCr || space == ColorSpace::YCC) return PrepTechLumaChroma(definition);
  if (definition.type == ElementType::ConvertFromRGB) return PrepUnconstrain(definition);
  if (AreConstrained(definition.outputBands())) throw definition.techniqueError();
}

void PrepConstrain(ElementDefRec& definition) {
  const auto& levels = definition.raw<wire::Constrain>().levels;
  if (!AreCanonic(definition.outputBands())) throw ElementError(FloErrorCode::Implementation);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    if (levels[band] > MaxLevels(definition.bandCount)) throw ValueError(levels[band]);
    definition.outputFormats[band].levels = levels[band];
  }
  RequireMatch(SetOutputsFromLevels(definition));
  if (definition.techniqueAs<ConstrainTechnique>() == ConstrainTechnique::ClipScale && !PrepTechClipScale(definition)) {
    throw definition.techniqueError();
  }
}

void PrepUnconstrain(ElementDefRec& definition) {
  RequireMatch(AreCanonic(definition.outputBands()));
  for (FormatRec& band : definition.outputBands()) band = UnconstrainedForm(band);
}

}  // namespace quorix::xie
