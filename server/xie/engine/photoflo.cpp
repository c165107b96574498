/*
 * Builds a photoflo from a request, replaces its elements, and prepares and debriefs its runs.
 * MakePhotoflo parses the elements and then links them back from the exports, which yields
 * elementList with sources ahead of their consumers. Preparation and debriefing both walk that
 * list. Failures are recorded in the photoflo through fail().
 */
#include "server/xie/engine/photoflo.h"

#include "server/xie/engine/definitions/element_table.h"
#include "server/xie/engine/runtime/scheduler.h"

namespace quorix::xie {
namespace {

enum class LinkState : uint8_t { Unseen, Linking, Linked };

// Appends an export to the element list after everything that it reads. The client chooses the depth, hence the loop.
bool LinkElementDAG(PhotofloRec& flo, ElementDefRec& root, std::vector<LinkState>& states) {
  // Each entry holds an element and the next of its inputs to follow.
  std::vector<Consumer> path{{&root, 0}};
  while (!path.empty()) {
    ElementDefRec& element = *path.back().element;
    const size_t input = path.back().input++;
    // With its sources all linked, the element goes on the list. If exports 2 and 3 both read
    // import 1, the list becomes 1, 2, 3.
    if (input == element.sources.size()) {
      states[element.phototag] = LinkState::Linked;
      element.order = flo.elementList.size();
      flo.elementList.push_back(&element);
      path.pop_back();
      continue;
    }
    ElementDefRec* source = flo.element(element.sources[input]);
    // A source that is still Linking lies on the current path, so the graph has a cycle. The root
    // is not marked Linking, but as an export it is refused as a source anyway.
    if (!source || source->isExport() || states[source->phototag] == LinkState::Linking) {
      flo.fail(element.phototag, element.type, ElementError(FloErrorCode::Source));
      return false;
    }
    element.inputs[input].source = source;
    source->consumers.push_back({&element, input});
    if (states[source->phototag] == LinkState::Unseen) {
      states[source->phototag] = LinkState::Linking;
      path.push_back({source, 0});
    }
  }
  return true;
}

void ReplaceDefinition(ElementDefRec& element, ByteReader& list) {
  if (list.remaining() && PeekElementType(list) != element.type) throw ElementError(FloErrorCode::Element);
  ParsedElement parsed = ParseElement(list);
  // The type and sources must stay the same because the links, the consumers and the list order
  // are not rebuilt.
  if (parsed.sources != element.sources) throw ElementError(FloErrorCode::Source);
  // Assigns only the parsed part, which leaves the element's place in the graph alone.
  static_cast<ParsedElement&>(element) = std::move(parsed);
}

// Relies on the list order: the sources have their output formats by now. The output starts as a
// copy of the first input, which the element type's prep can then change. An import has no source
// to copy from.
void PrepElement(ElementDefRec& element) {
  if (!element.isImport()) {
    for (InputRec& input : element.inputs) {
      input.bandCount = input.source->bandCount;
      input.formats = input.source->outputFormats;
    }
    element.bandCount = element.inputs[0].bandCount;
    element.outputFormats = element.inputs[0].formats;
  }
  KindOf(element.type).prep(element);
}

}  // namespace

PhotofloRec::PhotofloRec(XID photospaceId, XID floId) : photospace(photospaceId), id(floId) {}

PhotofloRec::~PhotofloRec() {
  if (!isActive()) return;
  // Set before the two calls, so that both see an aborted run.
  aborted = true;
  ShutdownFlo(*this);
  DebriefPhotoflo(*this);
}

void PhotofloRec::fail(Phototag phototag, ElementType type, FloError failure) {
  // A phototag chosen by the thrower is kept, while the type is overwritten.
  if (failure.phototag == 0) failure.phototag = phototag;
  failure.elementType = type;
  error = failure;
}

void MakePhotoflo(PhotofloRec& flo, size_t count, ByteReader list) {
  for (size_t tag = 1; tag <= count; ++tag) {
    const auto parse = [&] { flo.elements.emplace_back(flo, static_cast<Phototag>(tag), ParseElement(list)); };
    if (!flo.attempt(tag, PeekElementType(list), parse)) return;
  }
  // Indexed by phototag, which starts at 1. Linking waits until all elements are parsed, since a
  // source may have a higher phototag than its consumer. Elements that no export reaches stay off
  // the list.
  std::vector<LinkState> states(count + 1);
  for (ElementDefRec& element : flo.elements) {
    if (element.isExport() && !LinkElementDAG(flo, element, states)) return;
  }
}

void ModifyFloElements(PhotofloRec& flo, Phototag first, size_t count, ByteReader list) {
  const size_t total = flo.elements.size();
  if (!flo.element(first)) return flo.fail(first, ElementType::None, ElementError(FloErrorCode::Source));
  // With 4 elements, first 3 and count 2 end at 4 and pass; count 3 ends at 5 and fails.
  if (first - 1 + count > total) return flo.fail(total, ElementType::None, ElementError(FloErrorCode::Element));
  for (size_t tag = first; tag < first + count; ++tag) {
    if (!flo.attempt(tag, PeekElementType(list), [&] { ReplaceDefinition(*flo.element(tag), list); })) return;
  }
}

bool PrepPhotoflo(PhotofloRec& flo) {
  for (ElementDefRec* element : flo.elementList) {
    if (!flo.attempt(*element, [element] { PrepElement(*element); })) return false;
  }
  return true;
}

void DebriefPhotoflo(PhotofloRec& flo) {
  for (ElementDefRec* element : flo.elementList) {
    if (const auto debrief = KindOf(element->type).debrief) {
      flo.attempt(*element, [&] { debrief(*element, flo.endedWell()); });
    }
    // Strips are released for each listed element, whether or not its type has a debrief function.
    for (StripList& strips : element->heldStrips) strips.clear();
  }
}

}  // namespace quorix::xie
