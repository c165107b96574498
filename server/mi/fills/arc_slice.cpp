#include "server/mi/fills/arc_slice.h"

#include "server/mi/spans/geometry.h"

namespace quorix {
namespace {

constexpr double kRadiansPerUnit = 0.000272707695624114;
// An edge at this column, or at minus this, cuts nothing.
constexpr int64_t kFarColumn = 65536;

// A direction, with its longer component scaled to 32768.
struct Slope {
  int64_t dx, dy;
};

Slope ScaledSlope(double dx, double dy) {
  const double scale = std::max(std::abs(dx), std::abs(dy));
  const auto scaled = [scale](double part) {
    const int64_t size = floorToInt(32768.0 * std::abs(part) / scale + 0.5);
    return part < 0 ? -size : size;
  };
  return {scaled(dx), scaled(dy)};
}

// The ellipse's point at an angle, relative to the centre, with y upward. Exact on the axes.
SppPointRec PointAt(int angle, double halfWidth, double halfHeight) {
  if (angle % kHalfTurn == 0) return {angle == 0 ? halfWidth : -halfWidth, 0};
  if (angle % kQuarterTurn == 0) return {0, angle == kQuarterTurn ? halfHeight : -halfHeight};
  return {std::cos(angle * kRadiansPerUnit) * halfWidth, std::sin(angle * kRadiansPerUnit) * halfHeight};
}

Slope miEllipseAngleToSlope(int angle, const wire::Arc& arc) {
  const SppPointRec point = PointAt(angle, arc.width, arc.height);
  return ScaledSlope(point.x, point.y);
}

// The line x * dy - y * dx = k, placed one row outside the ellipse. dy is positive.
miSliceEdgeRec miGetArcEdge(const wire::Arc& arc, Slope slope, int64_t k, bool top, bool left) {
  int64_t y = (arc.height >> 1) + (arc.width % 2 == 0 ? 1 : 0);
  if (!top) y = -y - (arc.height & 1);
  const int64_t xady = k + y * slope.dx;
  const int64_t x = CeilDiv(xady, slope.dy) - 1;
  int64_t e = xady - x * slope.dy;
  if (top ? slope.dx < 0 : slope.dx > 0) e = slope.dy - e + 1;

  const int inward = top ? 1 : -1;
  return {
      .top = top,
      .x = x + (left ? 1 : 0) + arc.x + (arc.width >> 1),
      .stepx = inward * (slope.dx / slope.dy),
      .deltax = slope.dx > 0 ? inward : -inward,
      .e = e,
      .dy = slope.dy,
      .dx = std::abs(slope.dx) % slope.dy,
  };
}

miSliceEdgeRec miGetPieEdge(const wire::Arc& arc, int angle, bool top, bool left) {
  Slope slope = miEllipseAngleToSlope(angle, arc);
  const bool oddWidth = arc.width & 1;
  if (slope.dy == 0) return miSliceEdgeRec::At(left ? -kFarColumn : kFarColumn, top);
  if (slope.dx == 0) return miSliceEdgeRec::At(arc.x + (arc.width >> 1) + oddWidth - (left ? 0 : 1), top);

  if (slope.dy < 0) slope = {-slope.dx, -slope.dy};
  const int64_t k = (arc.height & 1 ? slope.dx : 0) + (oddWidth ? slope.dy : 0);
  return miGetArcEdge(arc, {2 * slope.dx, 2 * slope.dy}, k, top, left);
}

void SetUpPie(const wire::Arc& arc, int start, int end, miArcSliceRec& slice) {
  const bool startsOnTop = start < kHalfTurn;
  const bool endsOnTop = end <= kHalfTurn;
  const int64_t noRows = arc.height;
  if (end == 0 || start == kHalfTurn) {
    slice.upper.minY = (end != 0 ? endsOnTop : startsOnTop) ? slice.lower.minY : noRows;
    slice.lower.minY = 0;
  } else if (start == 0 || end == kHalfTurn) {
    slice.upper.minY = slice.lower.minY;
    slice.lower.minY = (start != 0 ? startsOnTop : endsOnTop) ? noRows : 0;
  } else if (startsOnTop == endsOnTop && end < start) {
    (startsOnTop ? slice.upper : slice.lower).flipped = true;
  } else if (startsOnTop == endsOnTop) {
    slice.upper.minY = startsOnTop ? 1 : noRows;
    slice.lower.minY = startsOnTop ? noRows : 0;
  }
  slice.edge1 = miGetPieEdge(arc, start, startsOnTop, !startsOnTop);
  slice.edge2 = miGetPieEdge(arc, end, endsOnTop, endsOnTop);
}

// A level chord only limits the rows: to those above it when it runs leftward, else to those below.
void SetUpLevelChord(const wire::Arc& arc, double height, bool leftward, miArcSliceRec& slice) {
  const int64_t y = floorToInt(leftward ? height + 1 : height);
  const int64_t belowMiddle = -y - (arc.height & 1);
  if (leftward && y >= 0) {
    slice.upper.minY = y;
    slice.lower.minY = arc.height;
  } else if (leftward) {
    slice.lower.maxY = belowMiddle;
  } else if (y >= 0) {
    slice.upper.maxY = y;
  } else {
    slice.upper.minY = arc.height;
    slice.lower.minY = belowMiddle;
  }
  slice.edge1 = miSliceEdgeRec::At(kFarColumn, true);
  slice.edge2 = miSliceEdgeRec::At(kFarColumn, false);
}

void SetUpChord(const wire::Arc& arc, int start, int end, miArcSliceRec& slice) {
  SppPointRec from = PointAt(start, arc.width * 0.5, arc.height * 0.5);
  SppPointRec to = PointAt(end, arc.width * 0.5, arc.height * 0.5);
  const SppPointRec run = to - from;
  const SppPointRec toGrid{arc.width & 1 ? 0.5 : 0.0, arc.height & 1 ? -0.5 : 0.0};
  from = from + toGrid;
  to = to + toGrid;

  Slope slope = ScaledSlope(run.x, run.y);
  if (slope.dy == 0) return SetUpLevelChord(arc, from.y, run.x < 0, slice);
  const bool downward = run.y < 0;
  if (slope.dx == 0) {
    const int64_t x = ceilToInt(downward ? from.x - 1 : from.x) + arc.x + (arc.width >> 1);
    slice.edge1 = miSliceEdgeRec::At(x, downward);
    slice.edge2 = miSliceEdgeRec::At(x, !downward);
    return;
  }
  if (downward) slope = {-slope.dx, -slope.dy};
  const int64_t k = ceilToInt(((from.x + to.x) * slope.dy - (from.y + to.y) * slope.dx) * 0.5);
  slice.edge1 = miGetArcEdge(arc, slope, k, downward, !downward);
  slice.edge2 = miGetArcEdge(arc, slope, k, !downward, !downward);
}

}  // namespace

miArcSliceRec miFillArcSkiceSetup(const wire::Arc& arc, uint8_t arcMode) {
  const int start = NormalAngle(arc.angle1 + std::min<int>(arc.angle2, 0));
  const int end = NormalAngle(arc.angle1 + std::max<int>(arc.angle2, 0));
  miArcSliceRec slice{.upper = {0, arc.height >> 1}, .lower = {1 - (arc.height & 1), (arc.height >> 1) - 1}};
  if (arcMode == ArcPieSlice) {
    SetUpPie(arc, start, end, slice);
  } else {
    SetUpChord(arc, start, end, slice);
  }
  return slice;
}

}  // namespace quorix
