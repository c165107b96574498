#include "server/mi/arcs/arc_body.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "server/mi/arcs/arc_math.h"
#include "server/mi/arcs/ring_rows.h"
#include "server/mi/arcs/sweep_outline.h"

namespace quorix {
namespace {

// Bit q stands for the quadrant from 90q degrees.
using Quadrants = unsigned;
constexpr Quadrants kFirstQuadrant = 0b0001;
constexpr Quadrants kThirdQuadrant = 0b0100;
constexpr Quadrants kLeftQuadrants = 0b0110;
constexpr Quadrants kLowerQuadrants = 0b1100;

constexpr int kFewestRowsHalved = 16;
// Where some rows of a sweep lie with respect to the columns that are wanted.
enum class Course { Beside, Within, Mixed };

constexpr bool IsLeft(int quadrant) { return quadrant == 1 || quadrant == 2; }
constexpr bool IsLower(int quadrant) { return quadrant >= 2; }

// An arc's angles, taken counterclockwise. The end may lie in the second turn.
struct AngleRange {
  explicit AngleRange(const ArcPiece& arc)
      : start(arc.isFullTurn() ? 0 : NormalAngle(arc.angle1 + std::min(arc.angle2, 0.0))),
        end(start + std::abs(arc.angle2)) {}

  int firstQuadrant() const { return static_cast<int>(start / kQuarterTurn); }
  int lastQuadrant() const {
    return start == end ? firstQuadrant() : static_cast<int>(std::ceil(end / kQuarterTurn)) - 1;
  }

  double start, end;
};

// The angle of the first quadrant that mirrors one of the given quadrant.
double Folded(double angle, int quadrant) {
  const double within = std::clamp(angle - quadrant * kQuarterTurn, 0.0, double{kQuarterTurn});
  return quadrant % 2 == 0 ? within : kQuarterTurn - within;
}

// A range of folded angles, and the quadrants in which the arc covers it.
struct QuadrantBand {
  double a0, a1;
  Quadrants mask;
};

std::vector<QuadrantBand> BandsOf(AngleRange range) {
  std::vector<QuadrantBand> bands;
  for (int quadrant = range.firstQuadrant(); quadrant <= range.lastQuadrant(); ++quadrant) {
    const auto [a0, a1] = std::minmax({Folded(range.start, quadrant), Folded(range.end, quadrant)});
    bands.push_back({a0, a1, 1u << quadrant % 4});
  }
  return bands;
}

// Takes off the lowest range that the same quadrants share throughout, so that it is worked out once for them all.
QuadrantBand TakeSweep(std::vector<QuadrantBand>& bands) {
  QuadrantBand sweep{std::ranges::min(bands, {}, &QuadrantBand::a0).a0, double{kQuarterTurn}, 0};
  for (const QuadrantBand& band : bands) {
    if (band.a0 == sweep.a0) sweep.mask |= band.mask;
    sweep.a1 = std::min(sweep.a1, band.a0 == sweep.a0 ? band.a1 : band.a0);
  }
  for (QuadrantBand& band : bands) {
    if (band.a0 == sweep.a0) band.a0 = sweep.a1;
  }
  std::erase_if(bands, [](const QuadrantBand& band) { return band.a0 >= band.a1; });
  return sweep;
}

class ArcBody {
 public:
  ArcBody(SpanGroup& out, const ArcPiece& arc, int lineWidth, BoxRec wanted)
      : out_(out),
        arc_(arc),
        lineWidth_(lineWidth),
        ellipse_(arc.width * 0.5, arc.height * 0.5, lineWidth),
        wanted_(wanted) {
    // Where the inner edge tops out exactly on a pixel, that pixel does not belong to the arc.
    if (RingSize{arc.width, arc.height, lineWidth}.holeHasTopPixel())
      settled_.push_back({column(0), row(lineWidth * -0.5 + ellipse_.h), false});
    // Every radial runs through a circle's centre. Where a line at least as wide as the circle reaches it, and it is a
    // pixel's centre, it belongs to the arc where what lies just to its right does: there the line sweeps the angles
    // of the arc, and where it is wider, those half a turn on.
    if (arc.width == arc.height && arc.width % 2 == 0 && lineWidth >= arc.width) {
      const AngleRange range(arc);
      const auto sweeps = [&](int angle) {
        return (range.start < angle && angle <= range.end) ||
               (range.start < angle + kFullTurn && angle + kFullTurn <= range.end);
      };
      settled_.push_back({column(0), row(0), sweeps(0) || (lineWidth > arc.width && sweeps(kHalfTurn))});
    }
  }

  void drawQuadrant(QuadrantBand sweep) {
    SweepOutline outline(ellipse_, sweep.a0 * kDegreesPerUnit, sweep.a1 * kDegreesPerUnit);
    const double half = ellipse_.h - std::floor(ellipse_.h);
    const Interval rows{ceilToInt(outline.rows().min - half) + half, floorToInt(outline.rows().max - half) + half};
    const auto draw = [&](Interval wanted) {
      drawRows(outline, sweep, {std::max(rows.min, wanted.min), std::min(rows.max, wanted.max)});
    };

    const double middle = arc_.y + ellipse_.h;
    const Interval upper{middle - (wanted_.y2 - 1), middle - wanted_.y1}, lower{-upper.max, -upper.min};
    const bool inUpper = sweep.mask & ~kLowerQuadrants, inLower = sweep.mask & kLowerQuadrants;
    if (inUpper && inLower && upper.meets(lower)) {
      draw({std::min(upper.min, lower.min), std::max(upper.max, lower.max)});
    } else {
      if (inUpper) draw(upper);
      if (inLower) draw(lower);
    }
    if (sweep.a1 == kQuarterTurn && (sweep.mask & kFirstQuadrant)) settleTopPixels();
    if (sweep.a1 == kQuarterTurn && (sweep.mask & kThirdQuadrant)) settleCrossedTopPixel();
  }

  // The pixels on edges that the arc settles itself go in last, where they belong.
  void addSettledPixels() {
    for (const Settled& pixel : settled_) {
      if (pixel.belongs) out_.add(pixel.y, pixel.x, pixel.x + 1);
    }
  }

 private:
  int64_t column(double x) const { return ceilToInt(x + ellipse_.w) + arc_.x; }
  int64_t row(double y) const { return ceilToInt(ellipse_.h - y) + arc_.y; }

  void drawRows(SweepOutline& outline, const QuadrantBand& sweep, Interval heights) {
    const Quadrants mask = sweep.mask;
    if (const double count = heights.max - heights.min + 1; count > kFewestRowsHalved) {
      const Course course = courseOver(outline, mask, heights);
      if (course == Course::Beside) return;
      if (course == Course::Mixed) {
        const double middle = heights.min + floorToInt(count / 2);
        drawRows(outline, sweep, {heights.min, middle - 1});
        return drawRows(outline, sweep, {middle, heights.max});
      }
    }
    const double lowest = outline.rows().min;
    for (double y = heights.min; y <= heights.max; ++y) {
      const SweptRow row = outline.arcSpan(y);
      if (y == 0 && sweep.a0 == 0 && arc_.width == arc_.height) {
        // The sweep starts level along the axis. Beyond the centre that is its bottom edge; on the near side, where a
        // line wider than the circle reaches past the centre, it is the top edge of what lies beyond.
        for (const std::optional<Interval>& x : {std::optional(row.first), row.second}) {
          if (!x) continue;
          span(mask & ~kLowerQuadrants, y, {x->min, std::min(x->max, 0.0)});
          span(mask & kLowerQuadrants, y, {std::max(x->min, 0.0), x->max});
        }
        continue;
      }
      // A row exactly on the sweep's lowest point is a bottom edge in the upper quadrants, and those are left out.
      const Quadrants quadrants = y == lowest ? mask & kLowerQuadrants : mask;
      span(quadrants, y, row.first);
      if (row.second) span(quadrants, y, *row.second);
    }
  }

  // A short dash of a very wide arc is a needle. It crosses most rows far beside the wanted columns.
  Course courseOver(SweepOutline& outline, Quadrants mask, Interval heights) const {
    if (!outline.isStraightOver(heights)) return Course::Mixed;
    const Interval first = outline.arcSpan(heights.min).extent(), last = outline.arcSpan(heights.max).extent();
    const Interval swept{std::min(first.min, last.min), std::max(first.max, last.max)};
    const double middle = arc_.x + ellipse_.w;
    const Interval right{wanted_.x1 - 1 - middle, wanted_.x2 + 1 - middle}, left{-right.max, -right.min};
    const auto isWanted = [&](Interval x) {
      return ((mask & kLeftQuadrants) && x.meets(left)) || ((mask & ~kLeftQuadrants) && x.meets(right));
    };
    if (!isWanted(swept)) return Course::Beside;
    return isWanted(first) && isWanted(last) ? Course::Within : Course::Mixed;
  }

  void span(Quadrants mask, double y, Interval x) {
    for (; mask != 0; mask &= mask - 1) {
      const int quadrant = std::countr_zero(mask);
      const Interval mirrored = IsLeft(quadrant) ? Interval{-x.max, -x.min} : x;
      add(row(IsLower(quadrant) ? -y : y), column(mirrored.min), column(mirrored.max));
    }
  }

  // Leaves out the settled pixels, rather than taking them back afterwards from what other arcs have drawn.
  void add(int64_t y, int64_t left, int64_t right) {
    for (const Settled& pixel : settled_) {
      if (pixel.y == y && left <= pixel.x && pixel.x < right) {
        add(y, left, pixel.x);
        return add(y, pixel.x + 1, right);
      }
    }
    out_.add(y, left, right);
  }

  // Where the outer edge tops out exactly on a pixel, that pixel belongs to the arc.
  void settleTopPixels() {
    if (RingSize{arc_.width, arc_.height, lineWidth_}.hasTopPixel())
      span(kFirstQuadrant, lineWidth_ * 0.5 + ellipse_.h, {0, 1});
  }

  // A line wider than a circle reaches past its centre, and there its inner edge is a circle too. Coming from just
  // short of three quarters of a turn, the line ends at that circle's top, which belongs to the arc where it is a
  // pixel's centre.
  void settleCrossedTopPixel() {
    const RingSize size{arc_.width, arc_.height, lineWidth_};
    if (arc_.width != arc_.height || lineWidth_ <= arc_.height || !size.hasTopPixel()) return;
    const int64_t top = row(lineWidth_ * 0.5 - ellipse_.h);
    out_.add(top, column(0), column(0) + 1);
  }

  struct Settled {
    int64_t x, y;
    bool belongs;
  };

  SpanGroup& out_;
  const ArcPiece& arc_;
  int lineWidth_;
  OffsetEllipse ellipse_;
  BoxRec wanted_;
  std::vector<Settled> settled_;
};

// From the first quadrant with y upward, to the given one with y downward.
SppPointRec mirrorSppPoint(int quadrant, SppPointRec point) {
  return {IsLeft(quadrant) ? -point.x : point.x, IsLower(quadrant) ? point.y : -point.y};
}

// With y downward.
SppPointRec FlatArcPoint(const ArcPiece& arc, double angle) {
  const double degrees = -(angle * kDegreesPerUnit);
  return {arc.width * 0.5 * miDcos(degrees), arc.height * 0.5 * miDsin(degrees)};
}

// At `from` or `to`, whichever is the end, for a bar that runs from one to the other.
ArcFaceRec FlatFace(SppPointRec from, SppPointRec to, bool upright, int lineWidth, ArcEnd end) {
  const double half = (to.y - from.y) + (to.x - from.x) < 0 ? lineWidth * -0.5 : lineWidth * 0.5;
  const SppPointRec across = upright ? SppPointRec{-half, 0} : SppPointRec{0, half};
  if (end == ArcEnd::Start) return {from - across, from, from + across};
  return {to + across, to, to - across};
}

ArcFaceRec FlatArcFace(const ArcPiece& arc, int lineWidth, ArcEnd end) {
  const SppPointRec from = FlatArcPoint(arc, arc.angle1);
  const SppPointRec to = FlatArcPoint(arc, arc.angle1 + arc.angle2);
  return FlatFace(from, to, arc.height != 0, lineWidth, end);
}

// A bar from `low` to `high` along the line, a line width across, as the pixels whose centres it holds. A `closed` bar
// holds those on its far end too.
void AddBar(SpanSink& out, const ArcPiece& arc, bool upright, Interval along, int lineWidth, bool closed = false) {
  const SppPointRec centre{arc.width * 0.5, arc.height * 0.5};
  const double middle = upright ? centre.y : centre.x;
  const int64_t first = ceilToInt(along.min + middle);
  const int64_t end = closed ? floorToInt(along.max + middle) + 1 : ceilToInt(along.max + middle);
  const int64_t side = ceilToInt((upright ? centre.x : centre.y) + lineWidth * -0.5);
  const int64_t sideEnd = ceilToInt((upright ? centre.x : centre.y) + lineWidth * 0.5);
  if (upright) return out.addBox(ClampedBox(side + arc.x, first + arc.y, sideEnd + arc.x, end + arc.y));
  out.addBox(ClampedBox(first + arc.x, side + arc.y, end + arc.x, sideEnd + arc.y));
}

// How far along its line a flat arc reaches: to its ends, and to any axis that it passes.
Interval FlatReach(const ArcPiece& arc) {
  const auto [first, last] = std::minmax({arc.angle1, arc.angle1 + arc.angle2});
  SppPointRec low = FlatArcPoint(arc, first), high = low;
  for (double angle = first; angle != last;) {
    angle = std::min(last, angle + kQuarterTurn - std::fmod(NormalAngle(angle), kQuarterTurn));
    const SppPointRec point = FlatArcPoint(arc, angle);
    low = {std::min(low.x, point.x), std::min(low.y, point.y)};
    high = {std::max(high.x, point.x), std::max(high.y, point.y)};
  }
  return arc.height != 0 ? Interval{low.y, high.y} : Interval{low.x, high.x};
}

}  // namespace

void drawArc(SpanGroup& out, const ArcPiece& arc, int lineWidth, BoxRec wanted) {
  // A path of no length sweeps nothing, though a pixel's centre may lie on the radial where it would start.
  if (arc.angle2 == 0 || !MayBeSeen(out, arc, lineWidth)) return;
  ArcBody body(out, arc, lineWidth, wanted);
  for (auto bands = BandsOf(AngleRange(arc)); !bands.empty();) body.drawQuadrant(TakeSweep(bands));
  body.addSettledPixels();
}

void drawZeroArc(SpanSink& out, const ArcPiece& arc, int lineWidth) {
  AddBar(out, arc, arc.height != 0, FlatReach(arc), lineWidth);
}

void drawThinFlatArc(SpanSink& out, const ArcPiece& arc) { AddBar(out, arc, arc.height != 0, FlatReach(arc), 1, true); }

FlatPath::FlatPath(const ArcPiece& arc) : arc_(arc), upright_(arc.height != 0) {
  const double extent = arc.angle2;
  const double last = arc.angle1 + extent;
  const auto along = [&](double angle) {
    const SppPointRec point = FlatArcPoint(arc, angle);
    return upright_ ? point.y : point.x;
  };
  angles_.push_back(arc.angle1);
  for (double angle = arc.angle1; angle != last;) {
    // The next multiple of a quarter turn the way the arc runs, or its end.
    const double within = std::fmod(NormalAngle(angle), kQuarterTurn);
    angle = extent > 0 ? std::min(last, angle + kQuarterTurn - within)
                       : std::max(last, angle - (within == 0 ? kQuarterTurn : within));
    angles_.push_back(angle);
  }
  distances_.push_back(0);
  for (const double angle : angles_) {
    coordinates_.push_back(along(angle));
    if (coordinates_.size() > 1)
      distances_.push_back(distances_.back() + std::abs(coordinates_.end()[-1] - coordinates_.end()[-2]));
  }
  farthest_ = distances_[std::ranges::max_element(coordinates_) - coordinates_.begin()];
}

size_t FlatPath::legAt(double distance, ArcEnd end) const {
  for (size_t leg = 0; leg + 1 < distances_.size(); ++leg) {
    const double from = distances_[leg], to = distances_[leg + 1];
    if (end == ArcEnd::Start ? from <= distance && distance < to : from < distance && distance <= to) return leg;
  }
  return end == ArcEnd::Start ? 0 : distances_.size() - 2;
}

double FlatPath::coordinateAt(double distance) const {
  if (distances_.size() < 2) return coordinates_.front();
  size_t leg = 0;
  while (leg + 2 < distances_.size() && distance > distances_[leg + 1]) ++leg;
  const double rest = distance - distances_[leg];
  return coordinates_[leg] + (coordinates_[leg + 1] < coordinates_[leg] ? -rest : rest);
}

std::vector<Interval> FlatPath::inSight(const SpanSink& out, int lineWidth) const {
  const double margin = lineWidth + 2;
  const SppPointRec centre{arc_.x + arc_.width * 0.5, arc_.y + arc_.height * 0.5};
  const BoxRec bounds = out.bounds();
  const Interval across = upright_ ? Interval{bounds.x1 - centre.x, bounds.x2 - centre.x}
                                   : Interval{bounds.y1 - centre.y, bounds.y2 - centre.y};
  const Interval along = upright_ ? Interval{bounds.y1 - centre.y, bounds.y2 - centre.y}
                                  : Interval{bounds.x1 - centre.x, bounds.x2 - centre.x};
  std::vector<Interval> stretches;
  if (bounds.empty() || !across.meets({-margin, margin})) return stretches;
  for (size_t leg = 0; leg + 1 < distances_.size(); ++leg) {
    const double from = coordinates_[leg], to = coordinates_[leg + 1];
    const double low = std::max(std::min(from, to), along.min - margin);
    const double high = std::min(std::max(from, to), along.max + margin);
    if (low > high) continue;
    // Distances grow the way the leg runs.
    const double first = to < from ? from - high : low - from, last = to < from ? from - low : high - from;
    stretches.push_back({distances_[leg] + first, distances_[leg] + last});
  }
  return stretches;
}

ArcPiece FlatPath::firstLeg() const {
  ArcPiece leg = arc_;
  if (angles_.size() > 1) leg.angle2 = angles_[1] - angles_[0];
  return leg;
}

ArcPiece FlatPath::lastLeg() const {
  ArcPiece leg = arc_;
  if (angles_.size() > 1) {
    leg.angle1 = NormalAngle(angles_.end()[-2]);
    leg.angle2 = angles_.back() - angles_.end()[-2];
  }
  return leg;
}

void FlatPath::drawStretch(SpanSink& out, Interval distances, int lineWidth, bool thin) const {
  const double first = coordinateAt(distances.min), last = coordinateAt(distances.max);
  Interval along{std::min(first, last), std::max(first, last)};
  for (size_t stop = 1; stop + 1 < distances_.size(); ++stop) {
    if (distances.min < distances_[stop] && distances_[stop] < distances.max) {
      along = {std::min(along.min, coordinates_[stop]), std::max(along.max, coordinates_[stop])};
    }
  }
  const bool endsThere = farthest_ == distances.max && distances.max == length();
  const bool holdsFarEnd = distances.min <= farthest_ && (farthest_ < distances.max || endsThere);
  AddBar(out, arc_, upright_, along, lineWidth, thin && holdsFarEnd);
}

ArcFaceRec FlatPath::faceAt(double distance, int lineWidth, ArcEnd end) const {
  const SppPointRec at = pointAt(coordinateAt(distance));
  if (distances_.size() < 2) return FlatFace(at, at, upright_, lineWidth, end);
  const size_t leg = legAt(distance, end);
  const SppPointRec from = pointAt(coordinates_[leg]), to = pointAt(coordinates_[leg + 1]);
  return end == ArcEnd::Start ? FlatFace(at, to, upright_, lineWidth, end)
                              : FlatFace(from, at, upright_, lineWidth, end);
}

ArcFaceRec FaceOf(const ArcPiece& arc, int lineWidth, ArcEnd end) {
  // A flat arc's path may turn back on itself; each end faces the way the path runs there.
  if (IsFlat(arc)) {
    const FlatPath path(arc);
    return FlatArcFace(end == ArcEnd::Start ? path.firstLeg() : path.lastLeg(), lineWidth, end);
  }
  const AngleRange range(arc);
  const bool atRangeStart = (end == ArcEnd::Start) == (arc.angle2 >= 0);
  const int quadrant = atRangeStart ? range.firstQuadrant() : range.lastQuadrant();
  const double angle = Folded(atRangeStart ? range.start : range.end, quadrant);

  const OffsetEllipse ellipse(arc.width * 0.5, arc.height * 0.5, lineWidth);
  const SppPointRec point = ellipse.pointAt(angle * kDegreesPerUnit);
  const SppPointRec centre = mirrorSppPoint(quadrant % 4, point);
  const SppPointRec inner = mirrorSppPoint(quadrant % 4, ellipse.onEdge(ArcEdge::Inner, point));
  const SppPointRec outer = mirrorSppPoint(quadrant % 4, ellipse.onEdge(ArcEdge::Outer, point));
  return atRangeStart ? ArcFaceRec{inner, centre, outer} : ArcFaceRec{outer, centre, inner};
}

}  // namespace quorix
