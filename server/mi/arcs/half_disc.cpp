#include "server/mi/arcs/half_disc.h"

namespace quorix {

// The polygon's sides cut a little off the circle, and its corners come from a recurrence whose rounding errors grow
// with the cube of the radius.
HalfDisc::HalfDisc(SppPointRec centre, SppPointRec outward, int diameter)
    : centre_(centre),
      outward_(outward),
      radius_(diameter * 0.5),
      doubt_(0.25 / radius_ + 1.5e-16 * radius_ * radius_ * radius_ + 1e-5) {}

HalfDisc::Columns HalfDisc::row(int y, double margin) const {
  const double height = y - centre_.y;
  const double squared = (radius_ + margin) * (radius_ + margin) - height * height;
  if (squared < 0) return {};
  double right = std::sqrt(squared), left = -right;

  const double behind = -margin - height * outward_.y;
  if (outward_.x > 0) left = std::max(left, behind / outward_.x);
  if (outward_.x < 0) right = std::min(right, behind / outward_.x);
  if (outward_.x == 0 && behind > 0) return {};
  return {ceilToInt(centre_.x + left), ceilToInt(centre_.x + right)};
}

BoxRec HalfDisc::gapsInReach(SpanGroup& out) const {
  const BoxRec gaps = out.gaps();
  if (!DiscReaches(gaps, centre_.x, centre_.y, radius_)) return {};
  if (ExtentAlong(gaps, centre_, outward_).max < -1) return {};
  return Intersection(
      gaps, ClampedBox(gaps.x1, floorToInt(centre_.y - radius_) - 1, gaps.x2, ceilToInt(centre_.y + radius_) + 2));
}

bool HalfDisc::addInterior(SpanGroup& out) const {
  const BoxRec gaps = gapsInReach(out);
  bool inDoubt = false;
  for (int y = gaps.y1; y < gaps.y2; ++y) {
    const Columns most = row(y, doubt_);
    if (out.holds(y, most.left, most.right)) continue;
    const Columns least = row(y, -doubt_);
    out.add(y, least.left, least.right);
    inDoubt |= least.left != most.left || least.right != most.right;
  }
  return inDoubt;
}

bool HalfDisc::mayAddTo(SpanGroup& out) const {
  const BoxRec gaps = gapsInReach(out);
  for (int y = gaps.y1; y < gaps.y2; ++y) {
    const Columns most = row(y, doubt_);
    if (!out.holds(y, most.left, most.right)) return true;
  }
  return false;
}

}  // namespace quorix
