// Where a box or a point lies with respect to a region.

#include <algorithm>

#include "include/region.h"

namespace quorix {
namespace {

// The region's boxes without those that end at or above the row.
std::span<const BoxRec> BoxesFromRow(const RegionRec& region, int y) {
  const auto boxes = region.boxes();
  return {std::ranges::partition_point(boxes, [y](BoxRec box) { return box.y2 <= y; }), boxes.end()};
}

}  // namespace

Overlap miRectIn(const RegionRec& region, BoxRec box) {
  if (Intersection(region.extents, box).empty()) return Overlap::Out;

  // Boxes of a band never touch, so a covered box is spanned by one box in each band, with no rows between them.
  int coveredTo = box.y1;
  for (const BoxRec candidate : BoxesFromRow(region, box.y1)) {
    if (candidate.y1 >= box.y2) break;
    if (candidate.x2 <= box.x1 || candidate.x1 >= box.x2) continue;
    if (candidate.y1 > coveredTo || candidate.x1 > box.x1 || candidate.x2 < box.x2) return Overlap::Part;
    coveredTo = candidate.y2;
  }
  if (coveredTo == box.y1) return Overlap::Out;
  return coveredTo < box.y2 ? Overlap::Part : Overlap::In;
}

std::optional<BoxRec> miPointInRegion(const RegionRec& region, int x, int y) {
  for (const BoxRec box : BoxesFromRow(region, y)) {
    if (y < box.y1 || x < box.x1) break;
    if (x < box.x2) return box;
  }
  return std::nullopt;
}

}  // namespace quorix
