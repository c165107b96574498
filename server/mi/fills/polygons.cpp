// Filled polygons. A pixel is drawn when its centre is inside, or on a left or top edge.

#include <algorithm>
#include <utility>
#include <vector>

#include "server/mi/drawing.h"
#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {
namespace {

// Turns a polygon's points into spans that leave out their last row and right column. Shapes
// declared Convex are cut into slices between corner rows, with one edge on either side; the rest
// are scanned row by row against a sorted list of edges. Both ways take columns from the same
// rounding, so polygons that share an edge neither overlap nor leave a gap along it.
struct Edge {
  // The first pixel of the row at or right of the edge.
  int64_t columnAt(int y) const { return top.x + CeilDiv(int64_t{y - top.y} * (bottom.x - top.x), bottom.y - top.y); }

  // The two rows must differ before a column is asked for, as columnAt divides by their
  // difference. From (0,0) to (3,2), row 1 gives 3/2 rounded up, 2.
  DDXPointRec top, bottom;
  // 1 where the outline runs down the edge, -1 where it runs up. The convex walk leaves it 0.
  int winding = 0;
};

struct Trapezoid {
  Edge first, second;
  int top, bottom;
};

// Walks down both sides from the topmost point. Gives nothing if a side turns upward: the polygon was not convex.
std::vector<Trapezoid> SliceConvex(std::span<const DDXPointRec> points) {
  const size_t count = points.size();
  const size_t topmost = std::ranges::min_element(points, {}, &DDXPointRec::y) - points.begin();
  const int lowest = std::ranges::max_element(points, {}, &DDXPointRec::y)->y;

  struct Side {
    size_t end, stride;
    Edge edge{};
  };
  // Stepping by count - 1 modulo count goes back one point.
  Side sides[] = {{topmost, 1}, {topmost, count - 1}};
  std::vector<Trapezoid> slices;
  for (int y = points[topmost].y; y != lowest;) {
    for (Side& side : sides) {
      // A level edge ends on the row it starts on, so it yields a slice without rows and the next
      // pass moves on.
      if (points[side.end].y != y) continue;
      const size_t start = std::exchange(side.end, (side.end + side.stride) % count);
      side.edge = {points[start], points[side.end]};
    }
    const int bottom = std::min(sides[0].edge.bottom.y, sides[1].edge.bottom.y);
    if (bottom < y) return {};
    slices.push_back({sides[0].edge, sides[1].edge, std::exchange(y, bottom), bottom});
  }
  return slices;
}

void miFillConvexPoly(SpanSink& out, std::span<const DDXPointRec> points) {
  for (const Trapezoid& slice : SliceConvex(points)) {
    const int bottom = std::min<int>(slice.bottom, out.bounds().y2);
    for (int y = std::max<int>(slice.top, out.bounds().y1); y < bottom; ++y) {
      const int64_t first = slice.first.columnAt(y);
      const int64_t second = slice.second.columnAt(y);
      // Which side is the left one depends on the direction of the points.
      out.add(y, std::min(first, second), std::max(first, second));
    }
  }
}

// The edges that cross any row, sorted by their first.
std::vector<Edge> miCreateEdgeTables(std::span<const DDXPointRec> points) {
  std::vector<Edge> edges;
  // Starting from the last point adds the closing edge.
  DDXPointRec previous = points.back();
  for (const DDXPointRec point : points) {
    if (previous.y < point.y) edges.push_back({previous, point, 1});
    if (previous.y > point.y) edges.push_back({point, previous, -1});
    previous = point;
  }
  std::ranges::sort(edges, {}, [](const Edge& edge) { return edge.top.y; });
  return edges;
}

struct Crossing {
  const Edge* edge;
  int64_t x;
};

void FillRow(SpanSink& out, int y, std::span<const Crossing> crossings, uint8_t fillRule) {
  int depth = 0;
  int64_t left = 0;
  for (const Crossing& crossing : crossings) {
    if (depth == 0) left = crossing.x;
    // With windings 1, 1, -1, -1 at columns 2, 5, 7, 9, WindingRule fills 2 to 9, the other rule 2
    // to 5 and 7 to 9.
    depth = fillRule == WindingRule ? depth + crossing.edge->winding : 1 - depth;
    if (depth == 0) out.add(y, left, crossing.x);
  }
}

void miFillGeneralPoly(SpanSink& out, std::span<const DDXPointRec> points, uint8_t fillRule) {
  const std::vector<Edge> edges = miCreateEdgeTables(points);
  if (edges.empty()) return;

  std::vector<Crossing> active;
  auto waiting = edges.begin();
  for (int y = std::max(edges.front().top.y, out.bounds().y1); y < out.bounds().y2; ++y) {
    for (; waiting != edges.end() && waiting->top.y <= y; ++waiting) active.push_back({&*waiting, 0});
    // An edge leaves on its bottom row, where the next one enters, so a vertex is not counted
    // twice.
    std::erase_if(active, [y](const Crossing& crossing) { return crossing.edge->bottom.y <= y; });
    // The outline is closed, so no row below has edges either.
    if (active.empty()) return;

    for (Crossing& crossing : active) crossing.x = crossing.edge->columnAt(y);
    // Edges may cross between rows, so the order is renewed on each.
    std::ranges::sort(active, {}, &Crossing::x);
    FillRow(out, y, active, fillRule);
  }
}

}  // namespace

void miFillPolygon(DrawableRec& drawable, GCRec& gc, uint8_t shape, uint8_t mode, std::span<const DDXPointRec> points) {
  if (points.size() < 3) return;
  SpanBatch out(drawable, gc);
  if (shape == Convex) {
    miFillConvexPoly(out, AbsolutePoints(mode, points));
  } else {
    miFillGeneralPoly(out, AbsolutePoints(mode, points), gc.fillRule);
  }
  out.flush();
}

}  // namespace quorix
