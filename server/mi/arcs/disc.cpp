#include "server/mi/arcs/disc.h"

#include <cmath>

namespace quorix {

bool Disc::holds(int64_t x, int64_t y) const {
  const double dx = static_cast<double>(x) - frame_->origin.x, dy = static_cast<double>(y) - frame_->origin.y;
  const double squared =
      dx * dx + dy * dy - 2 * (dx * frame_->offset.x + dy * frame_->offset.y) + frame_->offsetSquared;
  if (squared != radius_ * radius_) return squared < radius_ * radius_;
  const double across = static_cast<double>(x) - centre_.x;
  return across < 0 || (across == 0 && static_cast<double>(y) < centre_.y);
}

Disc::Columns Disc::row(int64_t y) const {
  const double height = static_cast<double>(y) - centre_.y;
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
  if (!frame_) return columns;
  // Rounding puts an end at most a pixel astray; a row that seems to miss the disc may just touch it.
  if (columns.left >= columns.right) columns = {ceilToInt(centre_.x), ceilToInt(centre_.x)};
  if (holds(columns.left - 1, y)) --columns.left;
  if (columns.left < columns.right && !holds(columns.left, y)) ++columns.left;
  if (holds(columns.right, y)) ++columns.right;
  if (columns.left < columns.right && !holds(columns.right - 1, y)) --columns.right;
  return columns;
}

void Disc::addTo(SpanGroup& out) const {
  const BoxRec gaps = out.gaps();
  if (!DiscReaches(gaps, centre_.x, centre_.y, radius_)) return;
  const int64_t top = std::max<int64_t>(gaps.y1, floorToInt(centre_.y - radius_) - 1);
  const int64_t bottom = std::min<int64_t>(gaps.y2, ceilToInt(centre_.y + radius_) + 2);
  for (int64_t y = top; y < bottom; ++y) {
    const Columns columns = row(y);
    if (columns.left < columns.right && !out.holds(static_cast<int>(y), columns.left, columns.right)) {
      out.add(y, columns.left, columns.right);
    }
  }
}

}  // namespace quorix
