// Solid wide lines: a rectangle or a parallelogram for each segment, with joins between and caps at the ends.

#include <optional>
#include <utility>

#include "server/mi/drawing.h"
#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

// In all of these the segment runs downward, or rightward when it is level.

// `corner` and `k` are the start's; the end mirrors it.
SegmentFaces FacesOf(DDXPointRec from, DDXPointRec to, SppPointRec corner, double k) {
  const int64_t dx = to.x - from.x;
  const int64_t dy = to.y - from.y;
  // Seen from the other end, the segment is turned half round: corner and direction change sign,
  // while `k`, a product of the two, does not.
  return {{from, corner, {dx, dy, k}}, {to, -corner, {-dx, -dy, k}}};
}

SegmentFaces DrawLevelSegment(SpanSink& out, DDXPointRec from, DDXPointRec to, int width, Projection project) {
  const int top = from.y - (width >> 1);
  // Boxes leave out their right and bottom edges. From x 10 to 20 with width 5 and both ends
  // projecting, the box runs from 8 to 23: 2 columns before and 3 after, so rounding down at one
  // end and up at the other adds exactly the width.
  const int left = from.x - (project.start ? width >> 1 : 0);
  const int right = to.x + (project.end ? (width + 1) >> 1 : 0);
  out.addBox(ClampedBox(left, top, right, top + width));
  return FacesOf(from, to, {0, -width / 2.0}, -(static_cast<double>(width) * (to.x - from.x)) / 2.0);
}

SegmentFaces DrawUprightSegment(SpanSink& out, DDXPointRec from, DDXPointRec to, int width, Projection project) {
  const int left = from.x - (width >> 1);
  const int top = from.y - (project.start ? width >> 1 : 0);
  const int bottom = to.y + (project.end ? (width + 1) >> 1 : 0);
  out.addBox(ClampedBox(left, top, left + width, bottom));
  return FacesOf(from, to, {width / 2.0, 0}, static_cast<double>(width) * (to.y - from.y) / 2.0);
}

SegmentFaces DrawSlantedSegment(SpanSink& out, DDXPointRec from, DDXPointRec to, int width, Projection project) {
  const int64_t dx = to.x - from.x;
  const int64_t dy = to.y - from.y;
  const double halfWidth = width * 0.5;
  const double length = std::hypot(dx, dy);
  const double ratio = halfWidth / length;
  // miWideSegment puts the upper point first and sends level segments elsewhere, so `dy` is above
  // 0 and this corner lies on the right. From (0, 0) to (4, 3) with width 10 it is (3, -4), and
  // `along` is (4, 3).
  const SppPointRec rightCorner{ratio * dy, -ratio * dx};
  const double k = HalfTimesLength(width, dx, dy);
  const SppPointRec along{-rightCorner.y, rightCorner.x};
  const SppPointRec behind = project.start ? along : SppPointRec{};
  const SppPointRec beyond = project.end ? along : SppPointRec{};

  PolyEdgeRec right = miPolyBuildEdge(rightCorner.y - behind.y, {dx, dy, k}, from, Side::Right);
  PolyEdgeRec left = miPolyBuildEdge(-rightCorner.y - behind.y, {dx, dy, -k}, from, Side::Left);

  // Each end's face starts at its upper corner. A projected face lies half a width along from its point, where its
  // constant is the sides' own.
  const bool rightward = dx > 0;
  const SppPointRec upperCorner = rightward ? rightCorner : -rightCorner;
  const auto face = [dx, dy](SppPointRec corner, double k, DDXPointRec origin, bool onLeft) {
    return miPolyBuildEdge(corner.y, {-dy, dx, k}, origin, onLeft ? Side::Left : Side::Right);
  };
  // A face that does not project passes through its own point, so its constant is 0.
  PolyEdgeRec top = face(upperCorner - behind, project.start ? -k : 0, from, rightward);
  PolyEdgeRec bottom = face(upperCorner + beyond, project.end ? k : 0, to, !rightward);
  const int64_t endRow = ceilToInt(-upperCorner.y + beyond.y) + to.y;

  PolyEdgeRec& upperSide = rightward ? right : left;
  PolyEdgeRec& lowerSide = rightward ? left : right;
  // Both chains start at the upper corner's row and must stop at `endRow`. In the example above,
  // without projection, the corners lie on rows -4, 4, -1 and 7: `top` and `lowerSide` get heights
  // 8 and 3, `upperSide` and `bottom` 3 and 8, which is 11 rows for each chain.
  top.height = lowerSide.y - top.y;
  lowerSide.height = endRow - lowerSide.y;
  upperSide.height = bottom.y - upperSide.y;
  bottom.height = endRow - bottom.y;
  // The arrays copy the edges, so the heights must be set by now.
  const PolyEdgeRec lowerChain[] = {top, lowerSide};
  const PolyEdgeRec upperChain[] = {upperSide, bottom};
  miFillPolyHelper(out, top.y, rightward ? lowerChain : upperChain, rightward ? upperChain : lowerChain);
  return FacesOf(from, to, rightCorner, k);
}

SegmentFaces miWideSegment(WidePen& pen, DDXPointRec from, DDXPointRec to, Projection project) {
  // With the points in one order, a segment covers the same pixels whichever way it is drawn. The
  // projections swap along with the points, and the faces swap back to match the caller's order.
  if (std::pair(to.y, to.x) < std::pair(from.y, from.x)) {
    const SegmentFaces reversed = miWideSegment(pen, to, from, {project.end, project.start});
    return {reversed.end, reversed.start};
  }
  auto draw = from.x == to.x ? DrawUprightSegment : DrawSlantedSegment;
  // Comes second, so that a point, which is both level and upright, is drawn as level.
  if (from.y == to.y) draw = DrawLevelSegment;
  return draw(pen.in(Ink::Foreground), from, to, pen.width(), project);
}

// A path that goes nowhere is just its two caps.
void DrawPoint(WidePen& pen, DDXPointRec point) {
  const bool projecting = pen.gc().capStyle == CapProjecting;
  SegmentFaces faces = miWideSegment(pen, point, point, {projecting, projecting});
  if (pen.gc().capStyle != CapRound) return;
  // A point's slopes are all zero. This gives its end the leftward direction that the end of a
  // rightward segment has.
  faces.end.slope.dx = -1;
  DrawRoundCap(pen, Ink::Foreground, faces.start);
  DrawRoundCap(pen, Ink::Foreground, faces.end);
}

}  // namespace

void DrawSolidPath(WidePen& pen, std::span<const DDXPointRec> path) {
  // A closed path gets a join where it meets itself, not caps. A lone point counts as closed too,
  // but DrawPoint reads the cap style itself and still projects.
  const bool closed = SamePoint(path.front(), path.back());
  const bool projecting = pen.gc().capStyle == CapProjecting && !closed;
  std::optional<SegmentFaces> ends;  // Of all that has been drawn.
  for (size_t i = 1; i < path.size(); ++i) {
    // A segment without length has no direction to join by.
    if (SamePoint(path[i - 1], path[i])) continue;
    const Projection project{projecting && !ends, projecting && i + 1 == path.size()};
    const SegmentFaces faces = miWideSegment(pen, path[i - 1], path[i], project);
    if (ends) miLineJoin(pen, Ink::Foreground, faces.start, ends->end);
    ends = {ends ? ends->start : faces.start, faces.end};
  }

  if (!ends) {
    DrawPoint(pen, path.back());
  } else if (closed) {
    miLineJoin(pen, Ink::Foreground, ends->start, ends->end);
  } else if (pen.gc().capStyle == CapRound) {
    DrawRoundCap(pen, Ink::Foreground, ends->start);
    DrawRoundCap(pen, Ink::Foreground, ends->end);
  }
}

void miWideLine(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  if (points.empty()) return;
  WidePen pen(drawable, gc, gc.lineWidth, points.size());
  DrawSolidPath(pen, AbsolutePoints(mode, points));
  // What the pen has gathered is drawn only here.
  pen.finish();
}

}  // namespace quorix
