/*
 * Turns a process domain into clipped runs for one line at a time. Domain coordinates are shifted
 * by the placement's offset, and startLine() must succeed before runs() describes that line.
 */
#include "server/xie/engine/runtime/process_domain.h"

#include <algorithm>

#include "server/xie/engine/runtime/roi_run_list.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// Each run is a call of the kernel.
constexpr uint64_t kRunSteps = 16;

}  // namespace

ProcessDomain::ProcessDomain(ElementRuntimeRec& element, uint32_t width)
    : placement_(element.definition().domain), width_(width) {
  if (placement_.phototag) {
    input_ = &element.open(element.definition().inputs.size() - 1, 0);
  } else {
    // This single run serves every line, because startLine() returns before clearing it when there
    // is no domain input.
    runs_.push_back({0, width});
  }
}

bool ProcessDomain::startLine(size_t y) {
  if (!input_) return true;
  runs_.clear();
  const int64_t domainY = static_cast<int64_t>(y) - placement_.offsetY;
  return input_->format().dataClass == DataClass::ROI ? startLineROIDomain(domainY) : startLineControlPlane(domainY);
}

bool ProcessDomain::startLineROIDomain(int64_t y) {
  if (rectangles_.empty()) {
    if (input_->whole().empty()) return false;
    const auto rectangles = RunListToRects(input_->whole());
    rectangles_.assign(rectangles.begin(), rectangles.end());
  }
  const auto isAbove = [y](const wire::Rectangle& rectangle) { return int64_t{rectangle.y} + rectangle.height <= y; };
  // The search relies on rectangles ordered from top to bottom. At y 5, one with y 0 and height 5
  // is already above, while one that starts at 5 counts.
  for (auto it = std::ranges::partition_point(rectangles_, isAbove); it != rectangles_.end() && it->y <= y; ++it) {
    addRun(it->x, it->width);
  }
  return true;
}

bool ProcessDomain::startLineControlPlane(int64_t y) {
  const FormatRec& plane = input_->format();
  const int64_t begin = std::max<int64_t>(0, -int64_t{placement_.offsetX});
  // Both limits are in plane coordinates: with an offset of 10, a plane 200 wide and a band 100
  // wide, pixels 0 to 89 are read.
  const int64_t end = std::min<int64_t>(plane.width, int64_t{width_} - placement_.offsetX);
  if (y < 0) return true;
  if (y >= plane.height || begin >= end) {
    // Lines are walked downward, so no later line can meet the plane either, and its data need not
    // be kept.
    input_->disable();
    return true;
  }
  input_->releaseBefore(y);
  if (!input_->has(y)) return false;

  ForEachSetRun(input_->line(y), begin, end, [this](size_t x, size_t count) { addRun(x, count); });
  return true;
}

void ProcessDomain::addRun(int64_t domainX, int64_t count) {
  SpendWork(kRunSteps);
  // With an offset of -5 and a width of 100, a run of 20 from 0 becomes 15 pixels from 0.
  const int64_t begin = std::max<int64_t>(domainX + placement_.offsetX, 0);
  const int64_t end = std::min<int64_t>(domainX + placement_.offsetX + count, width_);
  if (begin < end) runs_.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)});
}

}  // namespace quorix::xie
