/*
 * Adds a cap or join to a span group row by row: each row is the circle's chord, cut where the
 * straight side crosses it, and is skipped if the group already holds it.
 */
#include "server/mi/arcs/half_disc.h"

#include <cmath>

namespace quorix {

HalfDisc::HalfDisc(SppPointRec centre, SppPointRec outward, int diameter)
    : centre_(centre), outward_(outward), radius_(diameter * 0.5) {}

HalfDisc::Columns HalfDisc::row(int y) const {
  const double height = y - centre_.y;
  const double squared = radius_ * radius_ - height * height;
  if (squared < 0) return {};
  double right = std::sqrt(squared), left = -right;

  // A point is ahead of the straight side when its x offset times outward_.x is at least this. For
  // diameter 5, centre (10, 10) and outward (1, 0), row 12 has the chord -1.5 to 1.5, cut to 0 to
  // 1.5: columns 10 and 11. An outward of (0, 0) cuts nothing.
  const double behind = -height * outward_.y;
  if (outward_.x > 0) left = std::max(left, behind / outward_.x);
  if (outward_.x < 0) right = std::min(right, behind / outward_.x);
  if (outward_.x == 0 && behind > 0) return {};
  if (squared > 0) return {ceilToInt(centre_.x + left), ceilToInt(centre_.x + right)};
  // The outline is level at the top and the bottom, and only the top has the inside below it.
  const int64_t column = ceilToInt(centre_.x);
  if (height > 0 || left > 0 || right < 0 || static_cast<double>(column) != centre_.x) return {};
  return {column, column + 1};
}

BoxRec HalfDisc::gapsInReach(SpanGroup& out) const {
  const BoxRec gaps = out.gaps();
  if (!DiscReaches(gaps, centre_.x, centre_.y, radius_)) return {};
  if (ExtentAlong(gaps, centre_, outward_).max < -1) return {};
  return Intersection(
      gaps, ClampedBox(gaps.x1, floorToInt(centre_.y - radius_) - 1, gaps.x2, ceilToInt(centre_.y + radius_) + 2));
}

void HalfDisc::addTo(SpanGroup& out) const {
  const BoxRec gaps = gapsInReach(out);
  for (int y = gaps.y1; y < gaps.y2; ++y) {
    const Columns columns = row(y);
    if (columns.left < columns.right && !out.holds(y, columns.left, columns.right)) {
      out.add(y, columns.left, columns.right);
    }
  }
}

}  // namespace quorix
