#include "server/mi/arcs/arc_body.h"

#include <vector>

#include "server/mi/arcs/arc_math.h"
#include "server/mi/arcs/ring_rows.h"
#include "server/mi/arcs/sweep_outline.h"

namespace quorix {
namespace {

// Bit q stands for the quadrant from 90q degrees.
using Quadrants = unsigned;
constexpr Quadrants kFirstQuadrant = 0b0001;
constexpr Quadrants kLowerQuadrants = 0b1100;

constexpr bool IsLeft(int quadrant) { return quadrant == 1 || quadrant == 2; }
constexpr bool IsLower(int quadrant) { return quadrant >= 2; }

// An arc's angles, taken counterclockwise. The end may lie in the second turn.
struct AngleRange {
  explicit AngleRange(const wire::Arc& arc)
      : start(IsFullTurn(arc) ? 0 : NormalAngle(arc.angle1 + std::min(ExtentOf(arc), 0))),
        end(start + std::abs(ExtentOf(arc))) {}

  int firstQuadrant() const { return start / kQuarterTurn; }
  int lastQuadrant() const { return start == end ? firstQuadrant() : (end - 1) / kQuarterTurn; }

  int start, end;
};

// The angle of the first quadrant that mirrors one of the given quadrant.
int Folded(int angle, int quadrant) {
  const int within = std::clamp(angle - quadrant * kQuarterTurn, 0, kQuarterTurn);
  return quadrant % 2 == 0 ? within : kQuarterTurn - within;
}

// A range of folded angles, and the quadrants in which the arc covers it.
struct QuadrantBand {
  int a0, a1;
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
  QuadrantBand sweep{std::ranges::min(bands, {}, &QuadrantBand::a0).a0, kQuarterTurn, 0};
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
  ArcBody(SpanGroup& out, const wire::Arc& arc, int lineWidth)
      : out_(out), arc_(arc), lineWidth_(lineWidth), ellipse_(arc.width * 0.5, arc.height * 0.5, lineWidth) {}

  void drawQuadrant(QuadrantBand sweep) {
    SweepOutline outline(ellipse_, sweep.a0 * kDegreesPerUnit, sweep.a1 * kDegreesPerUnit);
    const double half = ellipse_.h - std::floor(ellipse_.h);
    const Interval heights = outline.rows();
    const double last = std::floor(heights.max - half) + half;
    for (double y = nextInSight(ceilToInt(heights.min - half) + half); y <= last; y = nextInSight(y + 1)) {
      // A row exactly on the sweep's lowest point is a bottom edge in the upper quadrants, and those are left out.
      const Quadrants mask = y == heights.min ? sweep.mask & kLowerQuadrants : sweep.mask;
      const SweptRow row = outline.arcSpan(y);
      span(mask, y, row.first);
      if (row.second) span(mask, y, *row.second);
    }
    if (sweep.a1 == kQuarterTurn && (sweep.mask & kFirstQuadrant)) settleTopPixels();
  }

 private:
  int64_t column(double x) const { return ceilToInt(x + ellipse_.w) + arc_.x; }
  int64_t row(double y) const { return ceilToInt(ellipse_.h - y) + arc_.y; }

  // The first height from y upward whose row, above the centre or below, is within the bounds.
  double nextInSight(double y) const {
    const double middle = arc_.y + ellipse_.h;
    const double above = middle - out_.bounds().y1;
    const double below = out_.bounds().y2 - 1 - middle;
    double next = INFINITY;
    if (y <= above) next = std::max(y, -below);
    if (y <= below) next = std::min(next, std::max(y, -above));
    return next;
  }

  void span(Quadrants mask, double y, Interval x) {
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      if (!(mask >> quadrant & 1)) continue;
      const Interval mirrored = IsLeft(quadrant) ? Interval{-x.max, -x.min} : x;
      out_.add(row(IsLower(quadrant) ? -y : y), column(mirrored.min), column(mirrored.max));
    }
  }

  // Where the edges top out exactly on a pixel, the outer one's belongs to the arc and the inner one's does not.
  void settleTopPixels() {
    const RingSize size{arc_.width, arc_.height, lineWidth_};
    if (size.hasTopPixel()) span(kFirstQuadrant, lineWidth_ * 0.5 + ellipse_.h, {0, 1});
    if (size.holeHasTopPixel()) out_.removePixel(column(0), row(lineWidth_ * -0.5 + ellipse_.h));
  }

  SpanGroup& out_;
  const wire::Arc& arc_;
  int lineWidth_;
  OffsetEllipse ellipse_;
};

// From the first quadrant with y upward, to the given one with y downward.
SppPointRec mirrorSppPoint(int quadrant, SppPointRec point) {
  return {IsLeft(quadrant) ? -point.x : point.x, IsLower(quadrant) ? point.y : -point.y};
}

// With y downward.
SppPointRec FlatArcPoint(const wire::Arc& arc, int angle) {
  const double degrees = -(angle * kDegreesPerUnit);
  return {arc.width * 0.5 * miDcos(degrees), arc.height * 0.5 * miDsin(degrees)};
}

ArcFaceRec FlatArcFace(const wire::Arc& arc, int lineWidth, ArcEnd end) {
  const SppPointRec from = FlatArcPoint(arc, arc.angle1);
  const SppPointRec to = FlatArcPoint(arc, arc.angle1 + ExtentOf(arc));
  const double half = (to.y - from.y) + (to.x - from.x) < 0 ? lineWidth * -0.5 : lineWidth * 0.5;
  const SppPointRec across = arc.height != 0 ? SppPointRec{-half, 0} : SppPointRec{0, half};
  if (end == ArcEnd::Start) return {from - across, from, from + across};
  return {to + across, to, to - across};
}

}  // namespace

void drawArc(SpanGroup& out, const wire::Arc& arc, int lineWidth) {
  if (!MayBeSeen(out, arc, lineWidth)) return;
  ArcBody body(out, arc, lineWidth);
  for (auto bands = BandsOf(AngleRange(arc)); !bands.empty();) body.drawQuadrant(TakeSweep(bands));
}

void drawZeroArc(SpanSink& out, const wire::Arc& arc, int lineWidth) {
  // The bar reaches as far as the arc's ends, and as any axis that the arc passes.
  const auto [first, last] = std::minmax({int{arc.angle1}, arc.angle1 + ExtentOf(arc)});
  SppPointRec low = FlatArcPoint(arc, first), high = low;
  for (int angle = first; angle != last;) {
    angle = std::min(last, angle + kQuarterTurn - NormalAngle(angle) % kQuarterTurn);
    const SppPointRec point = FlatArcPoint(arc, angle);
    low = {std::min(low.x, point.x), std::min(low.y, point.y)};
    high = {std::max(high.x, point.x), std::max(high.y, point.y)};
  }
  const bool upright = low.y != high.y;
  (upright ? low.x : low.y) = lineWidth * -0.5;
  (upright ? high.x : high.y) = lineWidth * 0.5;

  const SppPointRec centre{arc.width * 0.5, arc.height * 0.5};
  out.addBox(ClampedBox(ceilToInt(low.x + centre.x) + arc.x, ceilToInt(low.y + centre.y) + arc.y,
                        ceilToInt(high.x + centre.x) + arc.x, ceilToInt(high.y + centre.y) + arc.y));
}

ArcFaceRec FaceOf(const wire::Arc& arc, int lineWidth, ArcEnd end) {
  if (IsFlat(arc)) return FlatArcFace(arc, lineWidth, end);
  const AngleRange range(arc);
  const bool atRangeStart = (end == ArcEnd::Start) == (arc.angle2 >= 0);
  const int quadrant = atRangeStart ? range.firstQuadrant() : range.lastQuadrant();
  const int angle = Folded(atRangeStart ? range.start : range.end, quadrant);

  const OffsetEllipse ellipse(arc.width * 0.5, arc.height * 0.5, lineWidth);
  const SppPointRec point = ellipse.pointAt(angle * kDegreesPerUnit);
  const SppPointRec centre = mirrorSppPoint(quadrant % 4, point);
  const SppPointRec inner = mirrorSppPoint(quadrant % 4, ellipse.onEdge(ArcEdge::Inner, point));
  const SppPointRec outer = mirrorSppPoint(quadrant % 4, ellipse.onEdge(ArcEdge::Outer, point));
  return atRangeStart ? ArcFaceRec{inner, centre, outer} : ArcFaceRec{outer, centre, inner};
}

}  // namespace quorix
