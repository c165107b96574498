/*
 * Wires an element's input bands to their sources and runs the element when the scheduler reaches
 * it. Each run activates the element, moves bypassed strips, and then either drops the inputs of a
 * finished element or queues a paused one again.
 */
#include "server/xie/engine/runtime/element_runtime.h"

#include <algorithm>

#include "server/xie/engine/photoflo.h"
#include "server/xie/engine/runtime/scheduler.h"

namespace quorix::xie {

ElementRuntimeRec::ElementRuntimeRec(ElementDefRec& definition)
    : definition_(definition), outputs_{OutputBand(*this, 0), OutputBand(*this, 1), OutputBand(*this, 2)} {
  // Bands that the element lacks are closed at once, since isDone() waits for every output to
  // close.
  for (size_t band = definition.bandCount; band < outputs_.size(); ++band) outputs_[band].disable();
}

InputBand& ElementRuntimeRec::open(size_t input, size_t band) {
  const InputRec& from = definition_.inputs[input];
  if (band >= from.bandCount) throw ElementError(FloErrorCode::Implementation);
  // A deque keeps its elements in place as it grows at the end, so the channels and callers can
  // hold pointers to earlier readers.
  InputBand& reader = inputs_.emplace_back(*this, from.formats[band]);
  if (definition_.isImport()) {
    feed_[band].addReader(reader);
  } else if (reader.format().dataClass == DataClass::Stream) {
    // An export that passes coded data through reads them as they reach the import, beside the decoder.
    from.source->runtime->feed_[band].addReader(reader);
  } else {
    from.source->runtime->outputs_[band].channel_.addReader(reader);
  }
  return reader;
}

std::vector<InputBand*> ElementRuntimeRec::openAll(size_t input) {
  std::vector<InputBand*> readers;
  for (size_t band = 0; band < definition_.inputs[input].bandCount; ++band) readers.push_back(&open(input, band));
  return readers;
}

void ElementRuntimeRec::wake() { definition_.flo.runtime->enqueue(definition_); }

void ElementRuntimeRec::run() {
  for (OutputBand& band : outputs_) band.isPaused_ = false;
  if (!isDone()) activate();
  // This follows activate(), so a bypass that begins there moves its waiting strips in the same
  // run.
  for (const Bypass& bypass : bypasses_) {
    while (bypass.from->available()) bypass.to->bypassStrip(bypass.from->takeStrip());
    if (bypass.from->isFinal()) bypass.to->finish();
  }
  if (isDone()) {
    for (InputBand& band : inputs_) band.disable();
  } else if (std::ranges::any_of(outputs_, &OutputBand::isPaused_)) {
    // The paused element may have input left and no new strip coming to wake it, so it queues
    // itself.
    wake();
  }
}

bool ElementRuntimeRec::isDone() const { return std::ranges::none_of(outputs_, &OutputBand::isOpen); }

ElementRuntime MakeBypassElement(ElementDefRec& definition) {
  auto element = std::make_unique<ElementRuntimeRec>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) element->bypassBand(band);
  return element;
}

}  // namespace quorix::xie
