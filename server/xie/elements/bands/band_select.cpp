// BandSelect: one band of three becomes an image. No pixel is touched.

#include "server/xie/engine/analyzers.h"

namespace quorix::xie {

ElementRuntime AnalyzeBandSelect(ElementDefRec& definition) {
  auto element = std::make_unique<ElementRuntimeRec>(definition);
  element->bypass(element->open(0, definition.raw<wire::BandSelect>().bandNumber), element->output(0));
  return element;
}

}  // namespace quorix::xie
