// An element's process domain, a region of interest or a control plane, seen as runs on the lines of one band.
// An element without a domain gets the whole line as one run.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_PROCESS_DOMAIN_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_PROCESS_DOMAIN_H

#include <span>

#include "server/xie/engine/memory.h"
#include "server/xie/engine/runtime/element_runtime.h"

namespace quorix::xie {

struct Run {
  uint32_t x, count;
};

// Walks the lines once, downward. Each band, and each pass over a band, has an object of its own.
class ProcessDomain {
 public:
  // Opens the domain input, so it is made while the element is being constructed.
  ProcessDomain(ElementRuntimeRec& element, uint32_t width);

  // False while the domain's data for line y have not come; the element is activated again when they do.
  [[nodiscard]] bool startLine(size_t y);

  // The runs inside the domain on that line: ascending, not empty and within the width.
  std::span<const Run> runs() const { return runs_; }
  bool coversLine() const { return runs_.size() == 1 && runs_[0].count == width_; }

 private:
  bool startLineROIDomain(int64_t y);
  bool startLineControlPlane(int64_t y);
  void addRun(int64_t domainX, int64_t count);

  const DomainPlacement placement_;
  const uint32_t width_;
  InputBand* input_ = nullptr;
  Block<wire::Rectangle> rectangles_;
  Block<Run> runs_;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_PROCESS_DOMAIN_H
