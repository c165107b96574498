#include "server/mi/arcs/disc.h"

#include <cmath>

namespace quorix {

Disc::Columns Disc::row(int y) const {
  const double height = y - centre_.y;
  const double squared = radius_ * radius_ - height * height;
  Columns columns{};
  if (squared > 0) {
    const double reach = std::sqrt(squared);
    columns = {ceilToInt(centre_.x - reach), ceilToInt(centre_.x + reach)};
  } else if (const int64_t column = ceilToInt(centre_.x);
             squared == 0 && height <= 0 && static_cast<double>(column) == centre_.x) {
    // The outline is level at the top and the bottom, and only the top has the inside below it.
    columns = {column, column + 1};
  }
  if (!settled_ || settled_->y != y) return columns;
  // On the outline, the pixel lies at an end of its row or next to it.
  const int64_t x = settled_->x;
  if (settled_->belongs) {
    if (columns.left >= columns.right) return {x, x + 1};
    return {std::min(columns.left, x), std::max(columns.right, x + 1)};
  }
  if (x == columns.left) ++columns.left;
  if (x == columns.right - 1) --columns.right;
  return columns;
}

void Disc::addTo(SpanGroup& out) const {
  const BoxRec gaps = out.gaps();
  if (!DiscReaches(gaps, centre_.x, centre_.y, radius_)) return;
  const int64_t top = std::max<int64_t>(gaps.y1, floorToInt(centre_.y - radius_) - 1);
  const int64_t bottom = std::min<int64_t>(gaps.y2, ceilToInt(centre_.y + radius_) + 2);
  for (int64_t y = top; y < bottom; ++y) {
    const Columns columns = row(static_cast<int>(y));
    if (columns.left < columns.right && !out.holds(static_cast<int>(y), columns.left, columns.right)) {
      out.add(y, columns.left, columns.right);
    }
  }
}

}  // namespace quorix
