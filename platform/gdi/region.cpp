/*
 * Set operations on pixels are done here by sweeping down two lists of boxes together. Combine
 * cuts the rows wherever either operand changes, has BandAt find the boxes of both for that strip,
 * lets CombineBands merge them from left to right, and joins equal neighbors with Coalesce. The
 * operators differ in the `keep` function they pass, and some settle simple cases from the bounds
 * alone. The binary searches and the comparison of regions rely on the sorted, joined form that
 * this leaves behind.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>

namespace win16 {
namespace {

using Boxes = std::span<const RECT>;

// The boxes that lie on row `y`, once the bands above it have been dropped from `rest`. Lowers `nextChange` to the
// next row on which the answer differs.
Boxes BandAt(Boxes& rest, int y, int& nextChange) {
  while (!rest.empty() && rest.front().bottom <= y) rest = rest.subspan(1);
  if (rest.empty()) return {};
  const RECT& first = rest.front();
  // Above the band the next change is its top, and inside it its bottom. Both lie below `y`, so
  // the sweep moves on with each step.
  nextChange = std::min(nextChange, first.top > y ? first.top : first.bottom);
  if (first.top > y) return {};
  // The band stays in `rest`, because a change in the other operand may split it over several
  // steps.
  return {rest.begin(), std::ranges::find_if(rest, [&](const RECT& box) { return box.top != first.top; })};
}

// A band's left and right sides in order; past an odd number of them lies the inside.
int Side(Boxes band, size_t index) {
  // An operand that has run out must not win the minimum in CombineBands while the other still has
  // sides.
  if (index / 2 >= band.size()) return INT_MAX;
  return index % 2 ? band[index / 2].right : band[index / 2].left;
}

template <class Keep>
void CombineBands(Boxes a, Boxes b, int top, int bottom, Keep keep, std::vector<RECT>& out) {
  bool open = false;
  // `i` and `j` count the sides passed. With a = [0, 10), b = [5, 15) and a union, a box opens at
  // 0, stays open at 5 and 10, and closes at 15. `keep(false, false)` must be false, or the last
  // box would not be closed.
  for (size_t i = 0, j = 0; i < 2 * a.size() || j < 2 * b.size();) {
    const int x = std::min(Side(a, i), Side(b, j));
    if (Side(a, i) == x) ++i;
    if (Side(b, j) == x) ++j;
    if (keep(i % 2 != 0, j % 2 != 0) == open) continue;
    open = !open;
    if (open) out.push_back({x, top, x, bottom});
    out.back().right = x;
  }
}

// Joins the last band, which starts at `current`, to the one before it if they match. Returns where it starts now.
size_t Coalesce(std::vector<RECT>& boxes, size_t previous, size_t current) {
  const auto upper = std::span(boxes).subspan(previous, current - previous);
  const auto lower = std::span(boxes).subspan(current);
  const auto continues = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.right == b.right && a.bottom == b.top;
  };
  // A strip without boxes keeps the earlier start, so the last real band is still known. The test
  // of bottom against top then prevents joining across the gap.
  if (lower.empty()) return previous;
  if (!std::ranges::equal(upper, lower, continues)) return current;
  for (RECT& box : upper) box.bottom = lower.front().bottom;
  boxes.resize(current);
  return previous;
}

template <class Keep>
Region Combine(Boxes a, Boxes b, Keep keep) {
  std::vector<RECT> out;
  size_t lastBand = 0;
  // The first step covers the empty rows above both operands and only finds where the first band
  // starts.
  for (int y = INT_MIN;;) {
    int next = INT_MAX;
    const Boxes bandA = BandAt(a, y, next);
    const Boxes bandB = BandAt(b, y, next);
    if (a.empty() && b.empty()) return Region::FromBands(std::move(out));
    const size_t start = out.size();
    CombineBands(bandA, bandB, y, next, keep, out);
    lastBand = Coalesce(out, lastBand, start);
    y = next;
  }
}

}  // namespace

Region Region::FromBands(std::vector<RECT> boxes) {
  Region region;
  if (boxes.empty()) return region;
  // The bands are sorted by row, so the first and last box give top and bottom, but the outermost
  // sides may be in any band.
  region.bounds_ = {std::ranges::min(boxes, {}, &RECT::left).left, boxes.front().top,
                    std::ranges::max(boxes, {}, &RECT::right).right, boxes.back().bottom};
  region.boxes_ = std::move(boxes);
  return region;
}

void Region::reset(const RECT& box) {
  bounds_ = box.empty() ? RECT{} : box;
  boxes_.assign(box.empty() ? 0 : 1, bounds_);
}

void Region::offset(int dx, int dy) {
  // The bounds of an empty region must stay zero, since the comparison of regions includes them.
  if (empty()) return;
  bounds_ = Moved(bounds_, dx, dy);
  for (RECT& box : boxes_) box = Moved(box, dx, dy);
}

Region Region::moved(int dx, int dy) const {
  Region copy = *this;
  copy.offset(dx, dy);
  return copy;
}

std::span<const RECT> Region::boxesInRows(int top, int bottom) const {
  // Tops and bottoms both rise through the list, so two binary searches suffice. With bands on
  // rows 0 to 5 and 5 to 9, asking for 5 to 6 skips the first, whose bottom is not greater than 5.
  const auto first = std::ranges::upper_bound(boxes_, top, {}, &RECT::bottom);
  return {first, std::ranges::lower_bound(first, boxes_.end(), bottom, {}, &RECT::top)};
}

bool Region::contains(POINT point) const { return intersects({point.x, point.y, point.x + 1, point.y + 1}); }

bool Region::intersects(const RECT& box) const {
  return std::ranges::any_of(boxesInRows(box.top, box.bottom),
                             [&](const RECT& own) { return !Intersection(own, box).empty(); });
}

Region& Region::operator|=(const Region& other) { return *this = *this | other; }

Region& Region::operator&=(const Region& other) {
  // Regions of at most one box equal their bounds. Below, a single box that covers this whole
  // region changes nothing, and otherwise just the bands in the shared rows are combined.
  if (boxes_.size() <= 1 && other.boxes_.size() <= 1) {
    reset(Intersection(bounds_, other.bounds_));
  } else if (other.boxes_.size() != 1 || Intersection(bounds_, other.bounds_) != bounds_) {
    const RECT both = Intersection(bounds_, other.bounds_);
    *this = Combine(boxesInRows(both.top, both.bottom), other.boxesInRows(both.top, both.bottom),
                    [](bool a, bool b) { return a && b; });
  }
  return *this;
}

Region& Region::operator-=(const Region& other) {
  if (!intersects(other.bounds_)) return *this;
  // Combine builds its result in a new vector, so its operands may be views of this region's own
  // boxes.
  return *this = Combine(boxes_, other.boxes_, [](bool a, bool b) { return a && !b; });
}

Region operator|(const Region& a, const Region& b) {
  return Combine(a.boxes(), b.boxes(), [](bool inA, bool inB) { return inA || inB; });
}

Region operator&(const Region& a, const Region& b) {
  Region result = a;
  result &= b;
  return result;
}

Region operator-(const Region& a, const Region& b) {
  Region result = a;
  result -= b;
  return result;
}

}  // namespace win16
