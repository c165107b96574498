// Logical: a graphics function of the bits of a source and those of a second source or a constant. It works on the
// whole width of a pixel, so a result may lie above the band's levels.

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {

ElementRuntime AnalyzeLogical(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Logical>();
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec& format = definition.outputFormats[band];
    const auto combine = [op = raw.op, stride = format.stride](Bytes first, Bytes second, Line out, Run run) {
      CombineBits(op, second, first, out, {run.x * stride, run.count * stride});
    };
    if (!Selects(raw.bandMask, band)) {
      element->bypassBand(band);
    } else if (raw.src2) {
      element->combineRuns(band, combine);
    } else {
      element->mapRuns(band, [combine, constant = ConstantLine(format, raw.constant[band].value())](
                                 Bytes source, Line out, Run run) { combine(source, constant, out, run); });
    }
  }
  return element;
}

}  // namespace quorix::xie
