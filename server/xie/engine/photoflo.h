// A photoflo: its elements, the order in which they depend on one another, and the state of its current run.

#ifndef QUORIX_SERVER_XIE_ENGINE_PHOTOFLO_H
#define QUORIX_SERVER_XIE_ENGINE_PHOTOFLO_H

#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "server/xie/engine/client_ref.h"
#include "server/xie/engine/element_definition.h"

namespace quorix::xie {

class FloRuntimeRec;

struct PhotofloRec {
  PhotofloRec(XID photospaceId, XID floId);
  ~PhotofloRec();  // Aborts a run in progress without a word to any client.

  bool isActive() const { return runtime != nullptr; }
  bool endedWell() const { return !error && !aborted; }

  // Null for a phototag that names no element.
  ElementDefRec* element(Phototag tag) { return tag >= 1 && tag <= elements.size() ? &elements[tag - 1] : nullptr; }

  // Does some work for an element. A failure is recorded as the flo's error, and gives false.
  template <class Work>
  bool attempt(Phototag phototag, ElementType type, Work work) {
    try {
      work();
      return true;
    } catch (const FloError& failure) {
      fail(phototag, type, failure);
    } catch (const std::bad_alloc&) {
      fail(phototag, type, ElementError(FloErrorCode::Alloc));
    }
    return false;
  }

  template <class Work>
  bool attempt(const ElementDefRec& element, Work work) {
    return attempt(element.phototag, element.type, work);
  }

  void fail(Phototag phototag, ElementType type, FloError failure);

  const XID photospace;  // 0 for a stored photoflo.
  const XID id;
  std::deque<ElementDefRec> elements;       // By phototag.
  std::vector<ElementDefRec*> elementList;  // Those that feed an export, each after its sources.

  ClientRef runClient;
  std::vector<ClientRef> awaitClients;
  bool notify = false;
  bool aborted = false;
  std::optional<FloError> error;
  std::unique_ptr<FloRuntimeRec> runtime;
};

// Parses and links an element list. A bad list is recorded as the flo's error.
void MakePhotoflo(PhotofloRec& flo, size_t count, ByteReader list);

// Replaces `count` definitions from `first` on, up to the first that is refused.
void ModifyFloElements(PhotofloRec& flo, Phototag first, size_t count, ByteReader list);

// Checks every element against its sources and resources, and works out the formats. False with an error recorded.
bool PrepPhotoflo(PhotofloRec& flo);

// After a run, stores the results if it ended well, and lets go of all data and resources.
void DebriefPhotoflo(PhotofloRec& flo);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_PHOTOFLO_H
