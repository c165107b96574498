#include "server/xie/engine/runtime/scheduler.h"

#include <algorithm>
#include <utility>

#include "server/os/client_sleep.h"
#include "server/xie/engine/runtime/analysis.h"
#include "server/xie/engine/runtime/client_data.h"
#include "server/xie/engine/runtime/element_runtime.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// What a client export may hold that its client has not fetched, all bands together, before the flo waits for the
// client to read. A fetch may still have the flo fill the band it reads up to this, whatever the others hold.
constexpr size_t kMostUnfetchedBytes = size_t{4} << 20;

size_t HeldBytes(const StripList& strips) {
  size_t held = 0;
  for (const StripRec& strip : strips) held += strip.data.size();
  return held;
}

bool WaitsForReader(const ElementDefRec* element) {
  if (!element->exportsToClient()) return false;
  size_t held = 0;
  for (const StripList& strips : element->heldStrips) held += HeldBytes(strips);
  return held >= kMostUnfetchedBytes;
}

bool ExpectsClientData(const PhotofloRec& flo) {
  return std::ranges::any_of(flo.elementList, [](const ElementDefRec* element) { return element->expectedBands != 0; });
}

void StartElement(ElementDefRec& element) {
  element.runtime->wake();
  if (!element.isImport()) return;
  const size_t bandCount = element.inputs[0].bandCount;
  if (element.importsFromClient()) {
    element.expectedBands = (1 << bandCount) - 1;
    return;
  }
  for (size_t band = 0; band < bandCount; ++band) {
    Channel& feed = element.runtime->feed(band);
    for (StripRec& strip : std::exchange(element.heldStrips[band], {})) feed.forwardStrip(std::move(strip));
    feed.end();
  }
}

// Nothing can run and no more data will come, so an element that is not done never will be.
void FailStalledElement(PhotofloRec& flo) {
  for (const ElementDefRec* element : flo.elementList) {
    if (element->runtime->isDone()) continue;
    return flo.fail(element->phototag, element->type, ElementError(FloErrorCode::Implementation));
  }
}

// Nothing of the band is left to fetch, though more will come.
bool Starves(const FetchedBand& fetched) {
  return fetched.element->heldStrips[fetched.band].empty() && fetched.element->runtime->output(fetched.band).isOpen();
}

// Runs the element whose turn it is. False when none has work.
bool RunNext(PhotofloRec& flo) {
  ElementDefRec* element = flo.runtime->takeNext();
  if (!element) return false;
  flo.attempt(*element, [element] { element->runtime->run(); });
  return true;
}

}  // namespace

void FloRuntimeRec::enqueue(const ElementDefRec& element) {
  if (isQueued_[element.order]) return;
  if (element.isImport()) {
    imports_.push_back(element.order);
  } else {
    consumers_.push(element.order);
  }
  isQueued_[element.order] = true;
}

ElementDefRec* FloRuntimeRec::takeNext() {
  size_t next;
  if (!consumers_.empty()) {
    next = consumers_.top();
    consumers_.pop();
  } else if (!imports_.empty()) {
    next = imports_.front();
    imports_.pop_front();
  } else {
    return nullptr;
  }
  isQueued_[next] = false;
  return elements_[next];
}

void FillFetchedBand(PhotofloRec& flo, FetchedBand fetched, size_t bytes) {
  const ElementDefRec& element = *fetched.element;
  // A client may ask for gigabytes, which the flo could not hold, so the band is filled only as far as an export may
  // hold unfetched. The fetch still takes all that the band holds.
  const size_t wanted = std::min(WholeUnits(element, fetched.band, bytes), kMostUnfetchedBytes);
  // The fill is only so that the reply is large, so it takes no more than half of what the request may spend and
  // leaves the rest to the run after the reply, which must go on until the flo waits again.
  const auto isFilled = [&] {
    return flo.error || HeldBytes(element.heldStrips[fetched.band]) >= wanted ||
           !element.runtime->output(fetched.band).isOpen() || HasSpentHalfWorkBudget();
  };
  while (!isFilled() && RunNext(flo)) continue;
}

void StartupFlo(PhotofloRec& flo) {
  flo.attempt(0, ElementType::None, [&] {
    flo.runtime = std::make_unique<FloRuntimeRec>(flo);
    if (!AnalyzePhotoflo(flo)) return;
    for (ElementDefRec* element : flo.elementList) StartElement(*element);
  });
  // Other sources wait for the client's first data, since what they produced could only pile up.
  if (flo.error || !ExpectsClientData(flo)) ExecuteFlo(flo);
}

// A flo whose output waits unread computes no more until the client has fetched some: it resumes with that request.
void ExecuteFlo(PhotofloRec& flo, std::optional<FetchedBand> fetched) {
  // A strip may pass through an export without running it, so all are looked at. A fetch of a few bytes must not let
  // another run in before that. A client may read the bands of an export one after another, so the band it has
  // emptied is filled again whatever the others hold: they grow only with what it reads.
  const auto waitsForReader = [&flo, fetched] {
    return std::ranges::any_of(flo.elementList, WaitsForReader) && !(fetched && Starves(*fetched));
  };
  bool waits = waitsForReader();
  while (!flo.error && !waits && RunNext(flo)) waits = waitsForReader();
  if (!flo.error && (waits || ExpectsClientData(flo))) return;
  if (!flo.error) FailStalledElement(flo);
  if (flo.error || std::ranges::none_of(flo.elementList, &ElementDefRec::holdsClientData)) ShutdownFlo(flo);
}

void ShutdownFlo(PhotofloRec& flo) {
  for (ElementDefRec* element : flo.elementList) {
    if (element->runtime) flo.attempt(*element, [element] { element->runtime->reset(); });
  }
  for (ElementDefRec* element : flo.elementList) {
    element->runtime.reset();
    element->expectedBands = 0;
  }
  flo.runtime.reset();
  for (const ClientRef& waiter : std::exchange(flo.awaitClients, {})) {
    if (ClientRec* client = waiter.get()) AttendClient(*client);
  }
}

}  // namespace quorix::xie
