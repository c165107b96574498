#include "server/mi/arcs/arc_ends.h"

#include <vector>

#include "server/mi/arcs/arc_math.h"
#include "server/mi/arcs/half_disc.h"

namespace quorix {
namespace {

// Between the two faces. A sharper turn is bevelled.
constexpr double kMiterLimitDegrees = 169.0;

SppOrigin CentreOf(const wire::Arc& arc) { return {arc.x, arc.y, {arc.width * 0.5, arc.height * 0.5}}; }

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

HalfDisc RoundCap(const ArcFaceRec& face, int lineWidth, const SppOrigin& origin) {
  return {InDrawable(face.centre, origin), Outward(face, lineWidth), lineWidth};
}

void ProjectingCap(SpanGroup& out, const ArcFaceRec& face, int lineWidth, const SppOrigin& origin) {
  const SppPointRec at = InDrawable(face.centre, origin), outward = Outward(face, lineWidth);
  const double reach = lineWidth * 0.5 + 2;
  if (!ExtentAlong(out.knownGaps(), at, outward).meets({-2, reach})) return;
  if (!ExtentAlong(out.knownGaps(), at, {outward.y, -outward.x}).meets({-reach, reach})) return;

  const auto [corner, centre, other] = face;
  const SppPointRec points[] = {
      other,
      corner,
      {corner.x - (centre.y - corner.y), corner.y + (centre.x - corner.x)},
      {other.x - (other.y - centre.y), other.y + (other.x - centre.x)},
      other,
  };
  miFillSppPoly(out, points, origin);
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

void ArcCaps::miArcCap(const wire::Arc& arc, ArcEnd end) {
  if (capStyle_ != CapRound && capStyle_ != CapProjecting) return;
  miArcCap(FaceOf(arc, lineWidth_, end), arc);
}

void ArcCaps::miArcCap(const ArcFaceRec& face, const wire::Arc& arc) {
  if (capStyle_ != CapRound && capStyle_ != CapProjecting) return;
  const SppOrigin origin = CentreOf(arc);
  if (capStyle_ == CapProjecting) return ProjectingCap(out_, face, lineWidth_, origin);
  RoundCap(face, lineWidth_, origin).addTo(out_);
}

void miArcJoin(SpanGroup& out, const wire::Arc& first, const wire::Arc& second, int lineWidth, uint8_t joinStyle) {
  const SppOrigin a = CentreOf(first), b = CentreOf(second);
  // A disc on the point where the arcs meet, of which the arcs themselves cover what lies inside the turn.
  if (joinStyle == JoinRound) {
    const SppPointRec meeting = InDrawable(FaceOf(first, lineWidth, ArcEnd::End).centre, a);
    return HalfDisc::Whole(meeting, lineWidth).addTo(out);
  }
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
