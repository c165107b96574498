// Round caps and joins: discs, cut back at the faces of their segments.

#include <optional>
#include <utility>

#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

// Stepping costs time for every row and column of a disc, seen or not. Wider ones are solved row by row instead.
constexpr int kWidestSteppedDisc = 512;

// A face of a segment, beyond which the disc need not be drawn.
struct Cut {
  // Whether the disc has nothing left above the cut's first row.
  bool limitsTop() const { return level ? side == Side::Left : (edge.signdx < 0) == (side == Side::Left); }
  bool limitsBottom() const { return level && side == Side::Right; }

  PolyEdgeRec edge;
  Side side;   // Where it bounds the disc. A level cut bounds it from above when on the left, else from below.
  bool level;  // Only its row counts.
};

// Whether the segment runs leftward from the face, or straight up.
bool IsBackward(const LineFaceRec& face) { return face.slope.dx < 0 || (face.slope.dx == 0 && face.slope.dy < 0); }

Cut CutAlong(const LineFaceRec& face, double top, double k) {
  PolySlopeRec slope{-face.slope.dy, face.slope.dx, k};
  const Side side = IsBackward(face) ? Side::Left : Side::Right;
  if (side == Side::Left) slope = {-slope.dx, -slope.dy, k};
  if (slope.dx == 0 && slope.dy == 0) slope.dy = 1;
  if (slope.dy == 0) return {{.y = ceilToInt(face.corner.y) + face.point.y}, side, true};
  return {miPolyBuildEdge(top, slope, face.point, side), side, false};
}

Cut miRoundCapClip(const LineFaceRec& face, double k) {
  return CutAlong(face, IsBackward(face) ? -face.corner.y : face.corner.y, k);
}

Cut miRoundJoinFace(const LineFaceRec& face) { return CutAlong(face, std::min(face.corner.y, 0.0), 0); }

// A solid line, and each on-off dash, is the union of its pieces, so their discs are whole. Double dashes give each
// pixel the colour of one dash, so theirs end at a face where the segment beyond it is long enough to cover what the
// disc leaves out there.
bool CutsAt(const WidePen& pen, const LineFaceRec& face) {
  const GCRec& gc = pen.gc();
  if (gc.lineStyle != LineDoubleDash || DashesLookSolid(gc)) return false;
  return 2 * std::hypot(face.slope.dx, face.slope.dy) >= pen.width();
}

// The first and last pixel of a row, relative to the centre's column.
struct Chord {
  int64_t left, right;
};

// Rows are counted upward from the centre's, and `offset` is how far the centre lies from its pixel.
class DiscStepper {
 public:
  DiscStepper(SppPointRec offset, double radius, int64_t y)
      : xlk_(2 * offset.x + 1), xrk_(2 * offset.x - 1), yk_(2 * offset.y - 1), y_(y) {
    leftError_ = radius * radius - (y + offset.y) * (y + offset.y) - offset.x * offset.x;
    rightError_ = leftError_ + xrk_;
    if (offset.x < 0.5) {
      left_ = 0;
      leftError_ -= xlk_;
    }
  }

  Chord widen() {
    const double k = 2 * y_-- + yk_;
    for (rightError_ += k; rightError_ > 0;) rightError_ += xrk_ - 2 * ++right_;
    for (leftError_ += k; leftError_ >= 0;) leftError_ += 2 * --left_ - xlk_;
    return {left_, right_};
  }

  Chord narrow() {
    if (!std::exchange(narrowing_, true)) {
      rightError_ = xrk_ - 2 * right_ - rightError_;
      leftError_ = 2 * left_ - xlk_ - leftError_;
    }
    const double k = 2 * y_-- + yk_;
    for (rightError_ -= k; rightError_ >= 0 && right_ >= 0;) rightError_ += xrk_ - 2 * --right_;
    for (leftError_ -= k; leftError_ > 0 && left_ <= 0;) leftError_ += 2 * ++left_ - xlk_;
    return {left_, right_};
  }

 private:
  double xlk_, xrk_, yk_;
  double leftError_, rightError_;
  int64_t y_, left_ = 1, right_ = 0;
  bool narrowing_ = false;
};

// The sign of a * sqrt(n) - b.
int SignOfRootLess(__int128 a, __int128 b, __int128 n) {
  if (a >= 0 && b <= 0) return a == 0 && b == 0 ? 0 : 1;
  if (a <= 0 && b >= 0) return -1;
  const __int128 left = a * a * n, right = b * b;
  const int sign = left < right ? -1 : left > right ? 1 : 0;
  return a > 0 ? sign : -sign;
}

// Whether a pixel lies within a disc centred on a point along a segment, weighed exactly: relative to the segment's
// start, 4 (|p - c|^2 - r^2) = A - B / sqrt(n), with A and B whole.
bool HoldsExactly(const PointAlong& centre, int diameter, int64_t x, int64_t y) {
  const __int128 rx = x - centre.from.x, ry = y - centre.from.y, s = centre.along;
  const __int128 n = centre.dx * centre.dx + centre.dy * centre.dy;
  const __int128 a = 4 * (rx * rx + ry * ry + s * s) - static_cast<__int128>(diameter) * diameter;
  const __int128 b = 8 * s * (rx * centre.dx + ry * centre.dy);
  if (const int sign = SignOfRootLess(a, b, n); sign != 0) return sign < 0;
  // On the outline: the inside lies to the right of the left half, and below the top.
  if (const int across = SignOfRootLess(rx, s * centre.dx, n); across != 0) return across < 0;
  return SignOfRootLess(ry, s * centre.dy, n) < 0;
}

class Disc {
 public:
  Disc(SpanSink& out, SppPointRec centre, int diameter, std::span<Cut> cuts, const PointAlong* exact = nullptr)
      : out_(out),
        cuts_(cuts),
        exact_(exact),
        diameter_(diameter),
        radius_(diameter * 0.5),
        centre_(centre),
        column_(floorToInt(centre.x)),
        row_(ceilToInt(centre.y)),
        offset_{centre.x - column_, centre.y - row_},
        top_(floorToInt(radius_ - offset_.y + 1) - 1),
        middle_(limitedByCuts(offset_.y < -0.5 ? 1 : 0)),
        bottom_(std::min(middle_, limitedByCuts(floorToInt(-offset_.y - radius_ + 1)))),
        firstRow_(firstUncutRow()) {}

  void fill() {
    const int64_t firstSeen = std::max<int64_t>(firstRow_, out_.bounds().y1);
    const int64_t lastSeen = std::min<int64_t>(row_ - bottom_, out_.bounds().y2 - 1);
    for (Cut& cut : cuts_) {
      if (appliesFrom(cut, firstSeen)) cut.edge.skip(firstSeen - cut.edge.y);
    }
    if (exact_) {
      for (int64_t row = firstSeen; row <= lastSeen; ++row) addRow(row, weigh(row_ - row));
      return;
    }
    if (2 * radius_ > kWidestSteppedDisc) {
      for (int64_t row = firstSeen; row <= lastSeen; ++row) addRow(row, solve(row_ - row));
      return;
    }
    DiscStepper stepper(offset_, radius_, top_ + 1);
    for (int64_t y = top_; row_ - y <= lastSeen; --y) {
      const Chord chord = y >= middle_ ? stepper.widen() : stepper.narrow();
      if (row_ - y >= firstSeen) addRow(row_ - y, chord);
    }
  }

 private:
  int64_t limitedByCuts(int64_t lowestY) const {
    std::optional<int64_t> lastRow;
    for (const Cut& cut : cuts_) {
      if (cut.limitsBottom()) lastRow = cut.edge.y;
    }
    return lastRow && row_ - lowestY > *lastRow ? *lastRow - row_ : lowestY;
  }

  int64_t firstUncutRow() const {
    std::optional<int64_t> first;
    for (const Cut& cut : cuts_) {
      if (cut.limitsTop()) first = std::min(first.value_or(cut.edge.y), cut.edge.y);
    }
    return std::max(row_ - top_, first.value_or(row_ - top_));
  }

  // A cut that starts above the disc's first row is never taken up. The segment covers what it would have spared.
  bool appliesFrom(const Cut& cut, int64_t row) const {
    return !cut.level && firstRow_ <= cut.edge.y && cut.edge.y <= row;
  }

  Chord solve(int64_t y) const {
    const double height = y + offset_.y;
    const double half = std::sqrt(std::max(radius_ * radius_ - height * height, 0.0));
    const Chord chord{ceilToInt(offset_.x - half), ceilToInt(offset_.x + half) - 1};
    return y >= middle_ ? Chord{std::min<int64_t>(chord.left, offset_.x >= 0.5), std::max<int64_t>(chord.right, 0)}
                        : chord;
  }

  // A row of a disc whose centre is not a pixel's, where the steps would stray: its ends are the outline's
  // crossings, rounded up, unless one lies so near a pixel's centre that rounding could put it either way.
  Chord weigh(int64_t y) const {
    const double height = y + offset_.y;
    const double squared = radius_ * radius_ - height * height;
    const double near = kNearTheOutline * (radius_ + 1);
    if (squared < -near) return {1, 0};
    const double half = std::sqrt(std::max(squared, 0.0));
    const double from = offset_.x - half, to = offset_.x + half;
    Chord chord{ceilToInt(from), ceilToInt(to) - 1};
    const auto nearWhole = [](double x) { return std::abs(x - std::round(x)) < kNearAWholeColumn; };
    if (squared <= near || nearWhole(from) || nearWhole(to)) {
      int64_t left = chord.left + column_, right = chord.right + column_;
      settle(row_ - y, left, right);
      chord = {left - column_, right - column_};
    }
    return chord;
  }

  void settle(int64_t row, int64_t& left, int64_t& right) const {
    const double down = static_cast<double>(row) - centre_.y;
    const double rowBeyond = down * down - radius_ * radius_, near = kNearTheOutline * (radius_ + 1);
    const auto holds = [&](int64_t x) {
      const double across = static_cast<double>(x) - centre_.x;
      const double beyond = across * across + rowBeyond;
      if (std::abs(beyond) > near) return beyond < 0;
      if (exact_->shift == 0) return HoldsExactly(*exact_, diameter_, x, row);
      // Where the pattern carries part of a pixel from the segment before, the centre's place is a sum of roots that
      // the weighing does not hold. Such a sum comes this near a pixel's centre only where its roots cancel, so the
      // pixel lies on the outline, where the inside lies to the right of the left half, and below the top.
      const double onOutline = kOnTheOutline * (radius_ + 1);
      if (std::abs(beyond) > onOutline) return beyond < 0;
      return std::abs(across) > onOutline ? across < 0 : down < 0;
    };
    // A row that seems to miss the disc may just touch it.
    if (left > right) right = (left = ceilToInt(centre_.x)) - 1;
    if (holds(left - 1)) {
      --left;
    } else if (left <= right && !holds(left)) {
      ++left;
    }
    if (holds(right + 1)) {
      ++right;
    } else if (left <= right && !holds(right)) {
      --right;
    }
  }

  void addRow(int64_t row, Chord chord) {
    int64_t left = chord.left + column_;
    int64_t right = chord.right + column_;
    for (Cut& cut : cuts_) {
      if (!appliesFrom(cut, row)) continue;
      if (cut.side == Side::Left) left = std::max(left, cut.edge.x);
      if (cut.side == Side::Right) right = std::min(right, cut.edge.x);
      cut.edge.step();
    }
    out_.add(row, left, right + 1);
  }

  static constexpr double kNearTheOutline = 1e-6;
  static constexpr double kOnTheOutline = 1e-9;
  static constexpr double kNearAWholeColumn = 1e-7;

  SpanSink& out_;
  std::span<Cut> cuts_;
  const PointAlong* exact_;
  int diameter_;
  double radius_;
  SppPointRec centre_;
  int64_t column_, row_;  // The centre's pixel.
  SppPointRec offset_;
  int64_t top_, middle_, bottom_;  // Counted upward from row_. The disc widens down to the middle.
  int64_t firstRow_;
};

void miLineArc(WidePen& pen, Ink ink, SppPointRec centre, std::span<Cut> cuts, const PointAlong* exact = nullptr) {
  SpanSink& out = pen.in(ink);
  if (!DiscReaches(out.bounds(), centre.x, centre.y, pen.width() * 0.5)) return;
  Disc(out, centre, pen.width(), cuts, exact).fill();
}

SppPointRec CentreOf(DDXPointRec point) { return {static_cast<double>(point.x), static_cast<double>(point.y)}; }

}  // namespace

void DrawRoundJoin(WidePen& pen, Ink ink, LineFaceRec start, LineFaceRec previousEnd) {
  const bool cutsStart = CutsAt(pen, start), cutsEnd = CutsAt(pen, previousEnd);
  // Beside one segment too short to cover its side, the disc ends only at the other's face, all along it.
  if (cutsStart != cutsEnd) {
    Cut cut = miRoundCapClip(cutsStart ? start : previousEnd, 0);
    return miLineArc(pen, ink, CentreOf(start.point), {&cut, 1});
  }
  const int64_t turn = previousEnd.slope.dx * start.slope.dy - start.slope.dx * previousEnd.slope.dy;
  LineFaceRec& inward = turn >= 0 ? start : previousEnd;
  inward.corner = -inward.corner;
  Cut cuts[] = {miRoundJoinFace(start), miRoundJoinFace(previousEnd)};
  miLineArc(pen, ink, CentreOf(start.point), std::span(cuts).first(cutsStart ? 2 : 0));
}

void DrawRoundCap(WidePen& pen, Ink ink, const LineFaceRec& face) {
  Cut cut = miRoundCapClip(face, 0);
  miLineArc(pen, ink, CentreOf(face.point), std::span(&cut, CutsAt(pen, face) ? 1 : 0));
}

void DrawDashCap(WidePen& pen, const LineFaceRec& face, const PointAlong& centre, bool covered) {
  Cut cut = miRoundCapClip(face, face.slope.k);
  miLineArc(pen, Ink::Foreground, centre.point(std::hypot(centre.dx, centre.dy)), std::span(&cut, covered ? 1 : 0),
            &centre);
}

void DrawDot(WidePen& pen, Ink ink, DDXPointRec centre) { miLineArc(pen, ink, CentreOf(centre), {}); }

}  // namespace quorix
