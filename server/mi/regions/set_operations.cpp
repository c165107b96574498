// Union, intersection and subtraction: one sweep down the bands of two regions, with a rule for the rows they share.

#include <algorithm>

#include "include/region.h"
#include "server/mi/regions/bands.h"

namespace quorix {
namespace {

using Band = std::span<const BoxRec>;

// The rows that one step of the sweep writes.
struct Rows {
  BandWriter& out;
  int16_t top, bottom;

  void add(int16_t x1, int16_t x2) const {
    if (x1 < x2) out.add({x1, top, x2, bottom});
  }
  void add(Band band) const {
    if (top >= bottom) return;
    for (const BoxRec box : band) add(box.x1, box.x2);
  }
};

class BandCursor {
 public:
  explicit BandCursor(Band boxes) : rest_(boxes) { next(); }

  bool done() const { return band_.empty(); }
  Band band() const { return band_; }
  int16_t top() const { return band_[0].y1; }
  int16_t bottom() const { return band_[0].y2; }

  void next() {
    size_t count = 0;
    while (count < rest_.size() && rest_[count].y1 == rest_[0].y1) ++count;
    band_ = rest_.first(count);
    rest_ = rest_.subspan(count);
  }

 private:
  Band band_;
  Band rest_;
};

void miIntersectBand(Band first, Band second, Rows rows) {
  for (auto a = first.begin(), b = second.begin(); a != first.end() && b != second.end();) {
    const int16_t x2 = std::min(a->x2, b->x2);
    rows.add(std::max(a->x1, b->x1), x2);
    if (a->x2 == x2) ++a;
    if (b->x2 == x2) ++b;
  }
}

void miUnionBand(Band first, Band second, Rows rows) {
  auto a = first.begin(), b = second.begin();
  while (a != first.end() && b != second.end()) {
    const BoxRec box = a->x1 < b->x1 ? *a++ : *b++;
    rows.add(box.x1, box.x2);
  }
  rows.add(Band(a, first.end()));
  rows.add(Band(b, second.end()));
}

void miSubtractBand(Band minuend, Band subtrahend, Rows rows) {
  auto hole = subtrahend.begin();
  for (const BoxRec box : minuend) {
    int16_t fence = box.x1;
    for (; hole != subtrahend.end() && hole->x1 < box.x2; ++hole) {
      rows.add(fence, hole->x1);
      fence = std::max(fence, hole->x2);
      if (hole->x2 > box.x2) break;  // It may reach into the next box too.
    }
    rows.add(fence, box.x2);
  }
}

// Whose rows are kept where the other region has none.
enum class Keep { Neither, First, Both };

// A region's bands wholly above the rows from `top` to `bottom`, those that share rows with them, and those wholly
// below. Bands come in order and share no rows, so both ends of the boxes grow down the list.
struct RowSplit {
  Band above, among, below;
};

RowSplit SplitRows(Band boxes, int16_t top, int16_t bottom) {
  const auto among = std::ranges::partition_point(boxes, [top](BoxRec box) { return box.y2 <= top; });
  const auto below = std::partition_point(among, boxes.end(), [bottom](BoxRec box) { return box.y1 < bottom; });
  return {Band(boxes.begin(), among), Band(among, below), Band(below, boxes.end())};
}

// The sweep over the rows that both regions reach. A small region against one of thousands of boxes touches only a
// few of its bands; the rest are copied whole.
template <auto combineBands, Keep keep>
BandWriter miRegionOp(const RegionRec& first, const RegionRec& second) {
  constexpr bool keepFirst = keep != Keep::Neither;
  constexpr bool keepSecond = keep == Keep::Both;
  const RowSplit one = SplitRows(first.boxes(), second.extents.y1, second.extents.y2);
  const RowSplit other = SplitRows(second.boxes(), first.extents.y1, first.extents.y2);
  BandWriter out(2 * std::max(one.among.size(), other.among.size()) + (keepFirst ? first.boxes().size() : 0) +
                 (keepSecond ? second.boxes().size() : 0) + 2);
  // Of the two regions, at most one has bands above the other's, and at most one below.
  if (keepFirst) out.addBands(one.above);
  if (keepSecond) out.addBands(other.above);

  BandCursor a(one.among), b(other.among);
  int16_t swept = a.done() || b.done() ? INT16_MIN : std::min(a.top(), b.top());
  const auto copyAbove = [&](const BandCursor& source, int16_t limit) {
    Rows{out, std::max(source.top(), swept), std::min(source.bottom(), limit)}.add(source.band());
  };
  while (!a.done() && !b.done()) {
    if (keepFirst) copyAbove(a, b.top());
    if (keepSecond) copyAbove(b, a.top());
    const int16_t top = std::max(a.top(), b.top());
    swept = std::min(a.bottom(), b.bottom());
    if (top < swept) combineBands(a.band(), b.band(), Rows{out, top, swept});
    if (a.bottom() == swept) a.next();
    if (b.bottom() == swept) b.next();
  }
  for (; keepFirst && !a.done(); a.next()) copyAbove(a, a.bottom());
  for (; keepSecond && !b.done(); b.next()) copyAbove(b, b.bottom());

  if (keepFirst) out.addBands(one.below);
  if (keepSecond) out.addBands(other.below);
  return out;
}

// Whether `outer` is one box that holds all of `inner`.
bool PlainlyCovers(const RegionRec& outer, const RegionRec& inner) {
  return outer.data.empty() && Intersection(outer.extents, inner.extents) == inner.extents;
}

}  // namespace

void miIntersect(RegionRec& result, const RegionRec& first, const RegionRec& second) {
  const BoxRec shared = Intersection(first.extents, second.extents);
  if (shared.empty() || (first.data.empty() && second.data.empty())) {
    result = RegionRec(shared);
  } else if (PlainlyCovers(second, first)) {
    result = first;
  } else if (PlainlyCovers(first, second)) {
    result = second;
  } else {
    result = miRegionOp<miIntersectBand, Keep::Neither>(first, second).finish();
  }
}

void miUnion(RegionRec& result, const RegionRec& first, const RegionRec& second) {
  if (second.empty() || PlainlyCovers(first, second)) {
    result = first;
  } else if (first.empty() || PlainlyCovers(second, first)) {
    result = second;
  } else {
    result = miRegionOp<miUnionBand, Keep::Both>(first, second).finish();
  }
}

bool UniteBands(RegionRec& region, const RegionRec& other) {
  BandWriter out = miRegionOp<miUnionBand, Keep::Both>(region, other);
  region = out.finish();
  return out.overlapped();
}

void miSubtract(RegionRec& result, const RegionRec& minuend, const RegionRec& subtrahend) {
  if (Intersection(minuend.extents, subtrahend.extents).empty()) {
    result = minuend;
  } else if (PlainlyCovers(subtrahend, minuend)) {
    result = {};
  } else {
    result = miRegionOp<miSubtractBand, Keep::First>(minuend, subtrahend).finish();
  }
}

void miInverse(RegionRec& result, const RegionRec& region, BoxRec bounds) {
  miSubtract(result, RegionRec(bounds), region);
}

void miTranslateRegion(RegionRec& region, int dx, int dy) {
  if (region.empty() || (dx == 0 && dy == 0)) return;
  constexpr int64_t kMin = INT16_MIN, kMax = INT16_MAX;
  miIntersect(region, region, RegionRec(ClampedBox(kMin - dx, kMin - dy, kMax - dx, kMax - dy)));
  if (region.empty()) return;

  const auto move = [dx, dy](BoxRec& box) { box = ClampedBox(box.x1 + dx, box.y1 + dy, box.x2 + dx, box.y2 + dy); };
  move(region.extents);
  std::ranges::for_each(region.data, move);
}

}  // namespace quorix
