// BandCombine: three images become the bands of one. No pixel is touched.

#include "server/xie/engine/analyzers.h"

namespace quorix::xie {

ElementRuntime AnalyzeBandCombine(ElementDefRec& definition) {
  auto element = std::make_unique<ElementRuntimeRec>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    element->bypass(element->open(band, 0), element->output(band));
  }
  return element;
}

}  // namespace quorix::xie
