#include "server/mi/arcs/arc_ends.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <vector>

#include "server/mi/arcs/arc_math.h"
#include "server/mi/arcs/disc.h"

namespace quorix {
namespace {

// Between the two faces. A sharper turn is bevelled.
constexpr double kMiterLimitDegrees = 169.0;

SppOrigin CentreOf(const ArcPiece& arc) { return {arc.x, arc.y, {arc.width * 0.5, arc.height * 0.5}}; }

double SquaredLength(SppPointRec vector) { return vector.x * vector.x + vector.y * vector.y; }

// From the first point to the second, counterclockwise on the screen, in (-180, 180].
double angleBetween(SppPointRec centre, SppPointRec first, SppPointRec second) {
  const auto direction = [centre](SppPointRec point) { return miDatan2(-(point.y - centre.y), point.x - centre.x); };
  const double angle = direction(second) - direction(first);
  if (angle <= -180) return angle + 360;
  return angle > 180 ? angle - 360 : angle;
}

SppPointRec InDrawable(SppPointRec point, const SppOrigin& origin) {
  return {origin.x + origin.shift.x + point.x, origin.y + origin.shift.y + point.y};
}

// The direction in which a cap leaves its face, of length 1.
SppPointRec Outward(const ArcFaceRec& face, int lineWidth) {
  const SppPointRec half = face.clock - face.centre;
  return {half.y * 2 / lineWidth, -half.x * 2 / lineWidth};
}

// A disc on the end of an arc: a round cap, or a round join. The end of an arc of a circle is weighed from the
// circle's centre.
Disc DiscOnEnd(const ArcFaceRec& face, int lineWidth, const ArcPiece& arc) {
  const SppOrigin origin = CentreOf(arc);
  Disc cap(InDrawable(face.centre, origin), lineWidth);
  const double radius = arc.width * 0.5;
  if (arc.width == arc.height && arc.width != 0)
    cap.weighFrom(InDrawable({0, 0}, origin), face.centre, radius * radius);
  return cap;
}

// What lies on the inner side of a line: n . (p - origin) >= k. A pixel whose centre is on the line belongs where the
// inside lies to its right, or below it where the line is level.
struct Side {
  // Narrows the columns [first, end) of row y.
  void cut(int64_t y, int64_t& first, int64_t& end) const {
    const double down = static_cast<double>(y) - origin.y;
    if (n.x == 0) {
      if (n.y > 0 ? n.y * down < k : n.y * down <= k) end = first;
      return;
    }
    // Rounding puts the crossing at most a pixel astray, so the pixels beside it are weighed themselves: where a
    // pixel's centre can lie on the line, the irrational parts of the weighing cancel or vanish.
    const double x = origin.x + k / n.x - n.y / n.x * down;
    const auto holds = [&](int64_t column) {
      const double weight = n.x * (static_cast<double>(column) - origin.x) + n.y * down;
      return weight != k ? weight > k : n.x > 0;
    };
    int64_t crossing = ceilToInt(x);
    if (holds(crossing - 1) == (n.x > 0)) --crossing;
    if (holds(crossing) != (n.x > 0)) ++crossing;
    if (n.x > 0) {
      first = std::max(first, crossing);
    } else {
      end = std::min(end, crossing);
    }
  }

  SppPointRec origin, n;
  double k;
};

// A square of the line's width ahead of the face, bounded by four sides. The face of an arc of a circle lies along a
// radial, and its other sides lie along the radial or across it, so they are weighed from the circle's centre, whose
// coordinates are exact, along the radial's own direction: the pixels whose centres lie on a side then fall by the
// rule wherever that can happen. The face of a flat arc lies along a row or a column.
void ProjectingCap(SpanGroup& out, const ArcFaceRec& face, int lineWidth, const SppOrigin& origin, double radius) {
  const SppPointRec at = InDrawable(face.centre, origin);
  SppPointRec outward = Outward(face, lineWidth);
  const double reach = lineWidth * 0.5 + 2;
  if (!ExtentAlong(out.knownGaps(), at, outward).meets({-2, reach})) return;
  if (!ExtentAlong(out.knownGaps(), at, {outward.y, -outward.x}).meets({-reach, reach})) return;

  const double half = lineWidth * 0.5;
  const bool circle = radius > 0;
  const SppPointRec base = circle ? InDrawable({0, 0}, origin) : at;
  SppPointRec across{outward.y, -outward.x};
  if (circle) {
    across = {face.centre.x / radius, face.centre.y / radius};
    const SppPointRec ahead{-across.y, across.x};
    outward = ahead.x * outward.x + ahead.y * outward.y > 0 ? ahead : -ahead;
  }
  // From the base along `across`, the sides lie at `near` and `far`.
  const double near = circle ? radius - half : -half, far = circle ? radius + half : half;
  const std::array<Side, 4> sides{
      {{base, outward, 0}, {base, -outward, -half}, {base, across, near}, {base, -across, -far}}};
  // The far corners lie half a line width's diagonal from the end.
  const BoxRec gaps = out.gaps();
  const double corner = half * std::numbers::sqrt2 + 1;
  const int64_t top = std::max<int64_t>(gaps.y1, floorToInt(at.y - corner)),
                bottom = std::min<int64_t>(gaps.y2, ceilToInt(at.y + corner) + 1);
  for (int64_t y = top; y < bottom; ++y) {
    int64_t first = gaps.x1, end = gaps.x2;
    for (const Side& side : sides) side.cut(y, first, end);
    if (first < end) out.add(y, first, end);
  }
}

ArcFaceRec translateBounds(const ArcFaceRec& face, const SppOrigin& own, const SppOrigin& common) {
  const SppPointRec offset{(common.x - own.x) + (common.shift.x - own.shift.x),
                           (common.y - own.y) + (common.shift.y - own.shift.y)};
  return {face.clock - offset, face.centre - offset, face.counterClock - offset};
}

// The gap that two faces leave on the outside of their turn.
struct Wedge {
  SppPointRec centre, corner, other;
  double angle;
};

Wedge WedgeBetween(const ArcFaceRec& first, const ArcFaceRec& second) {
  const double angle = angleBetween(second.centre, second.clock, first.counterClock);
  if (0 <= angle && angle <= 180) return {second.centre, second.clock, first.counterClock, angle};
  return {second.centre, first.clock, second.counterClock,
          angleBetween(second.centre, first.clock, second.counterClock)};
}

SppPointRec MiterPoint(const Wedge& wedge) {
  const double halfBase2 = 0.25 * SquaredLength(wedge.corner - wedge.other);
  const double toBase = Sqrt(SquaredLength(wedge.corner - wedge.centre) - halfBase2);
  const double beyondBase = halfBase2 / toBase;
  const SppPointRec base{(wedge.corner.x + wedge.other.x) * 0.5, (wedge.corner.y + wedge.other.y) * 0.5};
  if (toBase == 0) return base;
  return {base.x + (base.x - wedge.centre.x) / toBase * beyondBase,
          base.y + (base.y - wedge.centre.y) / toBase * beyondBase};
}

}  // namespace

void ArcCaps::miArcCap(const ArcPiece& arc, ArcEnd end) {
  if (capStyle_ != CapRound && capStyle_ != CapProjecting) return;
  miArcCap(FaceOf(arc, lineWidth_, end), arc);
}

void ArcCaps::miArcCap(const ArcFaceRec& face, const ArcPiece& arc) {
  if (capStyle_ != CapRound && capStyle_ != CapProjecting) return;
  const SppOrigin origin = CentreOf(arc);
  if (capStyle_ == CapProjecting)
    return ProjectingCap(out_, face, lineWidth_, origin, arc.width == arc.height ? arc.width * 0.5 : 0);
  DiscOnEnd(face, lineWidth_, arc).addTo(out_);
}

void miArcJoin(SpanGroup& out, const ArcPiece& first, const ArcPiece& second, int lineWidth, uint8_t joinStyle) {
  const SppOrigin a = CentreOf(first), b = CentreOf(second);
  // A disc on the point where the arcs meet, of which the arcs themselves cover what lies inside the turn.
  if (joinStyle == JoinRound) return DiscOnEnd(FaceOf(first, lineWidth, ArcEnd::End), lineWidth, first).addTo(out);
  const SppOrigin origin{
      (a.x + b.x) / 2, (a.y + b.y) / 2, {(a.shift.x + b.shift.x) * 0.5, (a.shift.y + b.shift.y) * 0.5}};
  const ArcFaceRec end = translateBounds(FaceOf(first, lineWidth, ArcEnd::End), a, origin);
  const ArcFaceRec start = translateBounds(FaceOf(second, lineWidth, ArcEnd::Start), b, origin);
  if (start.clock == end.counterClock) return;

  const Wedge wedge = WedgeBetween(end, start);
  std::vector<SppPointRec> points;
  if (joinStyle == JoinMiter && wedge.angle < kMiterLimitDegrees) {
    points = {wedge.corner, wedge.centre, wedge.other, MiterPoint(wedge), wedge.corner};
  } else {
    points = {wedge.corner, wedge.centre, wedge.other, wedge.corner};
  }
  miFillSppPoly(out, points, origin);
}

}  // namespace quorix
