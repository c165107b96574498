// Sets of pixels as boxes in y-x bands, and their algebra. server/mi supplies the routines; every layer uses them.
// A destination may also be a source.

#ifndef QUORIX_INCLUDE_REGION_H
#define QUORIX_INCLUDE_REGION_H

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "include/wire/records.h"

namespace quorix {

using DDXPointRec = wire::Point;

// Right and bottom are exclusive.
struct BoxRec {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  constexpr bool empty() const { return x2 <= x1 || y2 <= y1; }
  constexpr int width() const { return x2 - x1; }
  constexpr int height() const { return y2 - y1; }
  friend constexpr bool operator==(BoxRec, BoxRec) = default;
};

// The part of a box given in wide coordinates that 16 bits can hold.
constexpr BoxRec ClampedBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return {Saturate<int16_t>(x1), Saturate<int16_t>(y1), Saturate<int16_t>(x2), Saturate<int16_t>(y2)};
}

// Empty when the two share no pixel.
constexpr BoxRec Intersection(BoxRec a, BoxRec b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

struct RegionRec {
  RegionRec() = default;
  explicit RegionRec(BoxRec box) : extents(box.empty() ? BoxRec{} : box) {}

  bool empty() const { return data.empty() && extents.empty(); }
  std::span<const BoxRec> boxes() const {
    if (!data.empty()) return data;
    return {&extents, extents.empty() ? 0u : 1u};
  }

  BoxRec extents;
  std::vector<BoxRec> data;  // Empty when the region is just its extents.
};

void miIntersect(RegionRec& result, const RegionRec& first, const RegionRec& second);
void miUnion(RegionRec& result, const RegionRec& first, const RegionRec& second);
void miSubtract(RegionRec& result, const RegionRec& minuend, const RegionRec& subtrahend);
void miInverse(RegionRec& result, const RegionRec& region, BoxRec bounds);

// What would leave the 16-bit plane is cut off.
void miTranslateRegion(RegionRec& region, int dx, int dy);

// The same operations as expressions.
[[nodiscard]] inline RegionRec Intersection(const RegionRec& first, const RegionRec& second) {
  RegionRec result;
  miIntersect(result, first, second);
  return result;
}

[[nodiscard]] inline RegionRec Difference(const RegionRec& minuend, const RegionRec& subtrahend) {
  RegionRec result;
  miSubtract(result, minuend, subtrahend);
  return result;
}

[[nodiscard]] inline RegionRec Translated(RegionRec region, int dx, int dy) {
  miTranslateRegion(region, dx, dy);
  return region;
}

enum class Overlap { Out, In, Part };
Overlap miRectIn(const RegionRec& region, BoxRec box);

// The box that holds the point.
std::optional<BoxRec> miPointInRegion(const RegionRec& region, int x, int y);

// Gathers boxes in any order. miRegionValidate must follow before any other use; it tells whether any overlapped.
void miRegionAppend(RegionRec& destination, const RegionRec& source);
bool miRegionValidate(RegionRec& region);

// In any order. A list that is already banded takes one pass.
RegionRec miRectsToRegion(std::span<const wire::Rectangle> rectangles);

}  // namespace quorix

#endif  // QUORIX_INCLUDE_REGION_H
