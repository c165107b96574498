// Constrain: pixels of any class become levels, cut off at the ends (HARD-CLIP) or scaled between them (CLIP-SCALE).

#include "server/xie/elements/levels/constrain.h"

#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

// The two branches differ in what they accept. A float goes through ClampedLevel, so with a top of
// 255 a value of 3.9 gives 3, 300 gives 255, and NaN or a negative gives 0. An integer only needs
// the upper limit.
RunKernel HardClipKernel(const FormatRec& source, const FormatRec& out) {
  const uint32_t top = out.levels - 1;
  if (!source.isConstrained()) return ComputedKernel<float>(out, [top](float v) { return ClampedLevel(v, top); });
  return IntegerKernel(source, out, [top](uint32_t v) { return std::min(v, top); });
}

}  // namespace

ElementRuntime AnalyzeConstrain(ElementDefRec& definition) {
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec &source = definition.inputs[0].formats[band], &out = definition.outputFormats[band];
    if (definition.techniqueAs<ConstrainTechnique>() == ConstrainTechnique::ClipScale) {
      element->mapRuns(band, ClipScaleKernel(definition.technique<wire::ClipScale>(), band, source, out));
    } else if (source.dataClass == out.dataClass && source.levels < out.levels) {
      // The highest source level is already below the output's, so clipping would change no level.
      // Bands with equal level counts still go through the kernel.
      element->bypassBand(band);
    } else {
      element->mapRuns(band, HardClipKernel(source, out));
    }
  }
  return element;
}

}  // namespace quorix::xie
