/*
 * Sizes an element's input list and answers questions about its held output and its consumers.
 */
#include "server/xie/engine/element_definition.h"

#include <algorithm>

#include "server/xie/engine/runtime/element_runtime.h"

namespace quorix::xie {

ElementDefRec::ElementDefRec(PhotofloRec& owner, Phototag tag, ParsedElement parsed)
    : ParsedElement(std::move(parsed)), flo(owner), phototag(tag), inputs(isImport() ? 1 : sources.size()) {}

ElementDefRec::~ElementDefRec() = default;

bool ElementDefRec::holdsClientData() const {
  return exportsToClient() && !std::ranges::all_of(heldStrips, &StripList::empty);
}

// Band 0 speaks for the whole input, and preparation must have filled in its format first. An
// element without consumers gives false.
bool OutputIsRead(const ElementDefRec& definition) {
  return std::ranges::any_of(definition.consumers, [](const Consumer& consumer) {
    return consumer.element->inputs[consumer.input].formats[0].dataClass != DataClass::Stream;
  });
}

}  // namespace quorix::xie
