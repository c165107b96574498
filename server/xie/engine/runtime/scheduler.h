// Starts, runs and ends a photoflo. A flo runs inside the requests that start it, feed it and fetch from it, until it
// is done or has to wait for its client.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_SCHEDULER_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_SCHEDULER_H

#include <deque>
#include <optional>
#include <queue>
#include <vector>

#include "server/xie/engine/photoflo.h"

namespace quorix::xie {

// The elements that have work. The one furthest downstream runs first, and the imports take turns when no other can
// run, which keeps few strips alive.
class FloRuntimeRec {
 public:
  explicit FloRuntimeRec(const PhotofloRec& flo) : elements_(flo.elementList), isQueued_(elements_.size()) {}

  void enqueue(const ElementDefRec& element);
  ElementDefRec* takeNext();

 private:
  const std::vector<ElementDefRec*>& elements_;
  std::vector<bool> isQueued_;
  std::priority_queue<size_t> consumers_;
  std::deque<size_t> imports_;
};

// A band of a client export that its client fetches.
struct FetchedBand {
  const ElementDefRec* element;
  size_t band;
};

// Each of these two leaves the flo active only when it has no error and waits for client data to come or be fetched.
void StartupFlo(PhotofloRec& flo);
void ExecuteFlo(PhotofloRec& flo, std::optional<FetchedBand> fetched = std::nullopt);

// Before a fetch of so many bytes: runs the flo until the band holds them or the flo can make no more of it for now,
// so that one reply brings them however small the strips. The other bands grow only by what that takes. It stops
// short when the request has spent half its work budget, and the fetch takes what the band holds. The flo is left as
// it stands, for the ExecuteFlo that follows the fetch; it has failed when it has an error.
void FillFetchedBand(PhotofloRec& flo, FetchedBand fetched, size_t bytes);

// Resets and destroys the elements at work and wakes the clients in Await. Harmless for an inactive flo.
void ShutdownFlo(PhotofloRec& flo);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_SCHEDULER_H
