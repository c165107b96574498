// The preparation of the elements that resample, filter, requantise or assemble images.

#include "server/xie/engine/definitions/preparation.h"

namespace quorix::xie {
namespace {

bool PrepTechHistogramShape(const ElementDefRec& definition) {
  switch (definition.techniqueAs<HistogramShape>()) {
    case HistogramShape::Gaussian:
      return definition.technique<wire::GaussianHistogram>().sigma.value() > 0;
    case HistogramShape::Hyperbolic:
      return !IsBetween(definition.technique<wire::HyperbolicHistogram>().constant.value(), -1.0, 0.0);
    default:
      return true;
  }
}

}  // namespace

void PrepGeometry(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Geometry>();
  RequireMatch(AreCanonic(definition.outputBands()));
  for (size_t band = 0; band < definition.bandCount; ++band) {
    if (definition.bandCount == 1 || Selects(raw.bandMask, band))
      Resize(definition.outputFormats[band], raw.width, raw.height);
  }
}

void PrepConvolve(ElementDefRec& definition) {
  CheckDomain(definition);
  RequireNumbers(definition, definition.raw<wire::Convolve>().bandMask);
}

void PrepDither(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Dither>();
  RequireMatch(AreCanonic(definition.outputBands()));
  for (size_t band = 0; band < definition.bandCount; ++band) {
    if (!Selects(raw.bandMask, band)) continue;
    if (raw.levels[band] > definition.outputFormats[band].levels) throw ValueError(raw.levels[band]);
    definition.outputFormats[band].levels = raw.levels[band];
  }
  RequireMatch(SetOutputsFromLevels(definition));
}

void PrepMatchHistogram(ElementDefRec& definition) {
  const FormatRec& image = definition.outputFormats[0];
  RequireMatch(definition.bandCount == 1 && image.isConstrained() && image.dataClass != DataClass::Bit);
  CheckDomain(definition);
  if (!PrepTechHistogramShape(definition)) throw definition.techniqueError();
}

void PrepPasteUp(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::PasteUp>();
  RequireMatch(AreCanonic(definition.outputBands()));
  for (FormatRec& band : definition.outputBands()) Resize(band, raw.width, raw.height);
  for (const InputRec& tile : definition.inputs) {
    RequireMatch(tile.bandCount == definition.bandCount);
    for (size_t band = 0; band < tile.bandCount; ++band) {
      const FormatRec& out = definition.outputFormats[band];
      RequireMatch(tile.formats[band].dataClass == out.dataClass && tile.formats[band].levels == out.levels);
    }
  }
}

}  // namespace quorix::xie
