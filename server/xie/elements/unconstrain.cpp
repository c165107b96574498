// Unconstrain: every pixel becomes a float of the same value.

#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {
namespace {

template <class P>
void UnconstrainRow(Bytes source, Line out) {
  const auto values = Pixels<float>(out);
  for (size_t x = 0; x < values.size(); ++x) values[x] = static_cast<float>(LoadPixel<P>(source, x));
}

}  // namespace

ElementRuntime AnalyzeUnconstrain(ElementDefRec& definition) {
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const DataClass source = definition.inputs[0].formats[band].dataClass;
    element->mapBand(band, ForConstrainedType(source, []<class P>(P) { return &UnconstrainRow<P>; }));
  }
  return element;
}

}  // namespace quorix::xie
