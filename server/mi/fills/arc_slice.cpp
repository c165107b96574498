#include "server/mi/fills/arc_slice.h"

#include "server/mi/arcs/arc_math.h"
#include "server/mi/spans/geometry.h"

namespace quorix {
namespace {

// An edge at this column, or at minus this, cuts nothing.
constexpr int64_t kFarColumn = 65536;

constexpr int kEighthTurn = kQuarterTurn / 2;

// The ellipse's point at an angle, relative to the centre, with y upward. Exact on the axes, and at twelfths of a turn
// in the coordinate that is a half there.
SppPointRec PointAt(int angle, double halfWidth, double halfHeight) {
  return {miDcos(angle * kDegreesPerUnit) * halfWidth, miDsin(angle * kDegreesPerUnit) * halfHeight};
}

// The direction from the centre to the ellipse's point at an angle, with y upward. Exact on the axes and midway
// between them, where it runs through a corner of the box.
SppPointRec DirectionAt(int angle, double width, double height) {
  if (angle % kQuarterTurn == 0 || angle % kEighthTurn != 0) return PointAt(angle, width, height);
  const bool right = angle < kQuarterTurn || angle > 3 * kQuarterTurn;
  return {right ? width : -width, angle < kHalfTurn ? height : -height};
}

SppPointRec CentreOf(const wire::Arc& arc) { return {arc.x + arc.width * 0.5, arc.y + arc.height * 0.5}; }

// The line through `point` along `direction`, both with y upward. It must not be level.
miSliceEdgeRec EdgeThrough(const wire::Arc& arc, SppPointRec point, SppPointRec direction, bool top, bool left) {
  const SppPointRec centre = CentreOf(arc);
  return {.top = top,
          .left = left,
          .x = centre.x + point.x,
          .y = centre.y - point.y,
          .dx = direction.x,
          .dy = -direction.y};
}

// The radial at an angle, which runs from the centre through the ellipse's point there.
miSliceEdgeRec miGetPieEdge(const wire::Arc& arc, int angle, bool top, bool left) {
  const SppPointRec direction = DirectionAt(angle, arc.width, arc.height);
  if (direction.y == 0) return miSliceEdgeRec::Far(top, left);
  return EdgeThrough(arc, {}, direction, top, left);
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
    // Of an odd height, the nearest upper row lies half a pixel above the centre, so it can hold pixels of the slice;
    // of an even height it is the centre's own row, whose pixels go with the lower half.
    slice.upper.minY = startsOnTop ? slice.lower.minY : noRows;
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
  slice.edge1 = miSliceEdgeRec::Far(true, false);
  slice.edge2 = miSliceEdgeRec::Far(false, false);
}

void SetUpChord(const wire::Arc& arc, int start, int end, miArcSliceRec& slice) {
  const SppPointRec from = PointAt(start, arc.width * 0.5, arc.height * 0.5);
  const SppPointRec to = PointAt(end, arc.width * 0.5, arc.height * 0.5);
  // A diameter runs through the centre itself, along the exact direction of its end where there is one.
  const bool diameter = NormalAngle(end - start) == kHalfTurn;
  const SppPointRec run = diameter ? DirectionAt(end, arc.width, arc.height) : to - from;
  if (run.y == 0) return SetUpLevelChord(arc, from.y - (arc.height & 1 ? 0.5 : 0.0), run.x < 0, slice);
  // The chord keeps what lies on its right, the same side of it on every row. It runs through its start when that
  // lies on an axis, else through its end, so that an end on an axis is exact.
  const SppPointRec through = diameter ? SppPointRec{} : start % kQuarterTurn == 0 ? from : to;
  const bool downward = run.y < 0;
  slice.edge1 = EdgeThrough(arc, through, run, downward, !downward);
  slice.edge2 = EdgeThrough(arc, through, run, !downward, !downward);
}

}  // namespace

miSliceEdgeRec miSliceEdgeRec::Far(bool top, bool left) {
  return {.top = top, .left = left, .x = static_cast<double>(left ? -kFarColumn : kFarColumn), .dx = 0};
}

int64_t miSliceEdgeRec::boundOn(int64_t row) const {
  // A centre on the edge belongs to what lies right of it. From an exact point along an exact direction, a crossing
  // on a whole column comes out whole. Far off, the column only needs to stay far.
  const double crossing = std::clamp(x + (static_cast<double>(row) - y) * dx / dy, -2.0 * kFarColumn, 2.0 * kFarColumn);
  const int64_t first = ceilToInt(crossing);
  return left ? first : first - 1;
}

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
