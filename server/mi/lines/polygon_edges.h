// The convex pieces that wide lines are made of. Corners are fractional, but each side is an exact line relative to
// a pixel, so that pieces that share a side share no pixel and leave none out.

#ifndef QUORIX_SERVER_MI_LINES_POLYGON_EDGES_H
#define QUORIX_SERVER_MI_LINES_POLYGON_EDGES_H

#include <optional>
#include <span>

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

// A side: the points with x * dy - y * dx = k.
struct PolySlopeRec {
  PolySlopeRec reversed() const { return {-dx, -dy, -k}; }
  void passThrough(SppPointRec point) { k = point.x * dy - point.y * dx; }

  int64_t dx, dy;
  double k;
};

enum class Side { Left, Right };

// Half of `twice` times the length of (dx, dy): the constant of a side or a face that lies so far across or along a
// segment. Edges take only the ceilings of such constants and of their negations, so where it is not whole any value
// strictly between the same two whole numbers serves as well; this finds that one exactly, as rounding could put a
// huge constant astray.
double HalfTimesLength(int64_t twice, int64_t dx, int64_t dy);

// The length of (dx, dy) where it is a whole number, as along the slopes of whole right triangles.
std::optional<int64_t> WholeLength(int64_t dx, int64_t dy);

// A side being scanned: on row `y`, `x` is the piece's outermost pixel.
struct PolyEdgeRec {
  void step() {
    x += stepx;
    e += dx;
    if (e <= 0) return;
    x += signdx;
    e -= dy;
  }

  void skip(int64_t rows) {
    const int64_t carries = CeilDiv(e + rows * dx, dy);
    x += rows * stepx + carries * signdx;
    e += rows * dx - carries * dy;
  }

  int64_t y = 0;  // Its first row.
  int64_t height = 0;
  int64_t x = 0, stepx = 0, signdx = 0, e = 0, dx = 0, dy = 1;
};

// The edge that starts at the height `top` on a side that is not level. Both are relative to `origin`.
PolyEdgeRec miPolyBuildEdge(double top, PolySlopeRec slope, DDXPointRec origin, Side side);

// Fills between two chains of edges, starting on row `y`.
void miFillPolyHelper(SpanSink& out, int64_t y, std::span<const PolyEdgeRec> left, std::span<const PolyEdgeRec> right);

// Fills a triangle or a convex quadrilateral. Side i runs from corner i to the next.
void FillConvexPiece(SpanSink& out, std::span<const SppPointRec> corners, std::span<const PolySlopeRec> sides,
                     DDXPointRec origin);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_LINES_POLYGON_EDGES_H
