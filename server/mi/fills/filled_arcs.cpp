// Filled ellipses, pie slices and chords, scanned from the outermost rows toward the middle.

#include "server/mi/drawing.h"
#include "server/mi/fills/arc_slice.h"
#include "server/mi/spans/ellipse_stepper.h"
#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {
namespace {

// Two rows at the same distance from the middle. The columns are inclusive.
struct RowPair {
  int64_t upperY, lowerY, left, right;
};

RowPair RowsOf(const wire::Arc& arc, const EllipseStepper& stepper) {
  const int middle = arc.y + (arc.height >> 1);
  const int64_t left = arc.x + (arc.width >> 1) + (arc.width & 1) - stepper.x();
  return {middle - stepper.y(), middle + stepper.y() + (arc.height & 1), left, left + stepper.width() - 1};
}

// The rows only draw closer, so once the bounds are not between them the rest is out of sight.
bool IsPastBounds(const RowPair& rows, BoxRec bounds) { return rows.upperY >= bounds.y2 || rows.lowerY < bounds.y1; }

void miFillEllipse(SpanSink& out, const wire::Arc& arc) {
  for (auto stepper = EllipseStepper::ForEllipse(arc.width, arc.height); !stepper.done();) {
    stepper.step();
    const RowPair rows = RowsOf(arc, stepper);
    if (IsPastBounds(rows, out.bounds())) return;
    out.add(rows.upperY, rows.left, rows.right + 1);
    if (rows.lowerY != rows.upperY && !stepper.isTangent()) out.add(rows.lowerY, rows.left, rows.right + 1);
  }
}

// An edge that belongs to the other half is null.
void FillSliceRow(SpanSink& out, int64_t y, const RowPair& rows, const miSliceEdgeRec* leftEdge,
                  const miSliceEdgeRec* rightEdge, bool flipped) {
  const int64_t left = leftEdge ? std::max(rows.left, leftEdge->boundOn(y)) : rows.left;
  const int64_t right = rightEdge ? std::min(rows.right, rightEdge->boundOn(y)) : rows.right;
  if (flipped) {
    out.add(y, rows.left, right + 1);
    out.add(y, left, rows.right + 1);
  } else {
    out.add(y, left, right + 1);
  }
}

void miFillArcSlice(SpanSink& out, const wire::Arc& arc, uint8_t arcMode) {
  const miArcSliceRec slice = miFillArcSkiceSetup(arc, arcMode);
  const auto inHalf = [](const miSliceEdgeRec& edge, bool top) { return edge.top == top ? &edge : nullptr; };
  for (auto stepper = EllipseStepper::ForEllipse(arc.width, arc.height); !stepper.done();) {
    stepper.step();
    const RowPair rows = RowsOf(arc, stepper);
    if (IsPastBounds(rows, out.bounds())) return;
    if (slice.upper.holds(stepper.y())) {
      FillSliceRow(out, rows.upperY, rows, inHalf(slice.edge2, true), inHalf(slice.edge1, true), slice.upper.flipped);
    }
    if (slice.lower.holds(stepper.y())) {
      FillSliceRow(out, rows.lowerY, rows, inHalf(slice.edge1, false), inHalf(slice.edge2, false), slice.lower.flipped);
    }
  }
}

bool IsEmpty(const wire::Arc& arc) {
  return arc.angle2 == 0 || arc.width == 0 || arc.height == 0 || (arc.width == 1 && (arc.height & 1));
}

}  // namespace

void miPolyFillArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  SpanBatch out(drawable, gc);
  for (const wire::Arc& arc : arcs) {
    if (IsEmpty(arc) || !out.reaches(arc.x, arc.y, arc.x + arc.width + 1, arc.y + arc.height + 1)) continue;
    if (IsFullTurn(arc)) {
      miFillEllipse(out, arc);
    } else {
      miFillArcSlice(out, arc, gc.arcMode);
    }
  }
  out.flush();
}

}  // namespace quorix
