/*
 * Fills a convex polygon row by row, going down both sides from the topmost corner at once. The
 * scan turns each side at the corners it reaches, then emits rows down to the nearer of the two
 * next corners, moving each side's x by its slope. Heights include the fractional shift
 * throughout, while the whole offsets are added only on output.
 */
#include "server/mi/arcs/fractional_polygons.h"

#include <utility>
#include <vector>

#include "server/mi/arcs/arc_math.h"

namespace quorix {
namespace {

// Rows are stepped one by one, so that edges round alike wherever the drawable's top falls. Only a longer run of rows
// out of sight is passed in one stride.
constexpr int kMostSteppedRows = 256;

// One side's way down from the topmost corner.
struct Side {
  size_t next;  // The corner that the present edge leads to.
  // Taken modulo the number of corners, so size - 1 steps back by one: of 4 corners, 0 leads to 3.
  size_t stride;
  double x = 0, slope = 0;
};

class PolygonScan {
 public:
  PolygonScan(SpanSink& out, std::span<const SppPointRec> points, const SppOrigin& origin, size_t topmost)
      : out_(out),
        points_(points),
        origin_(origin),
        uses_(points.size()),
        left_{topmost, 1},
        right_{topmost, points.size() - 1},
        y_(ceilToInt(heightOf(topmost))) {
    uses_[topmost] = -1;  // Both sides leave from it.
  }

  void run(int64_t lastRow) {
    while (y_ <= lastRow) {
      // A count of 1 means that the other side has already left this corner, so the left side
      // stops there instead of climbing back up.
      const bool leftTurns = hasReached(left_) && uses_[left_.next] != 1;
      if (leftTurns) turnCorner(left_);
      const bool rightTurns = y_ > heightOf(right_.next) || (hasReached(right_) && uses_[right_.next] != 1);
      if (rightTurns) turnCorner(right_);

      const double rows = std::min(points_[left_.next].y, points_[right_.next].y) + origin_.shift.y - y_;
      if (rows >= kEpsilon) {
        // At least one row is taken: 2.5 rows to the corner give 2, then the 0.5 left gives 1, and
        // turnCorner makes up for the half row overshot.
        scanRows(std::min(y_ + std::max<int64_t>(floorToInt(rows), 1), lastRow + 1));
      } else if ((uses_[left_.next] != 0 && uses_[right_.next] != 0) || (!leftTurns && !rightTurns)) {
        return;
      }
    }
  }

 private:
  double heightOf(size_t corner) const { return points_[corner].y + origin_.shift.y; }
  bool hasReached(const Side& side) const { return y_ - heightOf(side.next) >= -kEpsilon; }

  void turnCorner(Side& side) {
    const size_t corner = std::exchange(side.next, (side.next + side.stride) % points_.size());
    ++uses_[corner];
    const SppPointRec run = points_[side.next] - points_[corner];
    // A level edge has no slope to divide out; its far end is reached on the same row.
    if (run.y == 0) return;
    side.slope = run.x / run.y;
    side.x = (points_[corner].x + origin_.shift.x) + side.slope * std::max(y_ - heightOf(corner), 0.0);
  }

  void stepDown(int64_t rows) {
    y_ += rows;
    left_.x += rows * left_.slope;
    right_.x += rows * right_.slope;
  }

  void scanRows(int64_t end) {
    const int64_t unseen = std::min<int64_t>(end, out_.bounds().y1 - origin_.y) - y_;
    if (unseen > kMostSteppedRows) stepDown(unseen);
    for (; y_ < end; stepDown(1)) {
      // The corners may run either way round, so either side may be the left one.
      const auto [left, right] = std::minmax(left_.x, right_.x);
      out_.add(y_ + origin_.y, ceilToInt(left) + origin_.x, ceilToInt(right) + origin_.x);
    }
  }

  SpanSink& out_;
  std::span<const SppPointRec> points_;
  const SppOrigin& origin_;
  std::vector<int> uses_;
  Side left_, right_;
  int64_t y_;
};

}  // namespace

void miFillSppPoly(SpanSink& out, std::span<const SppPointRec> points, const SppOrigin& origin) {
  if (points.size() < 3) return;
  const auto [topmost, lowest] = std::ranges::minmax_element(points, {}, &SppPointRec::y);
  // The last row lies strictly above the lowest corner: a height of 10 gives 9, and 10.3 gives 10.
  const int64_t lastRow = ceilToInt((lowest->y - 1.0) + origin.shift.y);
  if (lastRow + origin.y < out.bounds().y1) return;
  PolygonScan scan(out, points, origin, topmost - points.begin());
  scan.run(std::min<int64_t>(lastRow, out.bounds().y2 - 1 - origin.y));
}

}  // namespace quorix
