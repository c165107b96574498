// Unconstrain: every pixel becomes a float of the same value.

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {

ElementRuntime AnalyzeUnconstrain(ElementDefRec& definition) {
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec& format = definition.inputs[0].formats[band];
    // Only constrained sources are converted. Nothing is scaled: a level of 200 becomes 200.0.
    if (!format.isConstrained()) throw ElementError(FloErrorCode::Implementation);
    // The kernel keeps a reference to the format inside the definition, which must therefore
    // outlive the element.
    element->mapBand(band,
                     [&format](Bytes source, Line out) { LoadFloats(format.dataClass, source, Pixels<float>(out)); });
  }
  return element;
}

}  // namespace quorix::xie
