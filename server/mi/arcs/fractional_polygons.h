// Fills convex polygons whose corners lie between pixels.

#ifndef QUORIX_SERVER_MI_ARCS_FRACTIONAL_POLYGONS_H
#define QUORIX_SERVER_MI_ARCS_FRACTIONAL_POLYGONS_H

#include <span>

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

// Where a polygon's (0, 0) lies: `shift` is added before rounding to pixels, and (x, y) after.
struct SppOrigin {
  int x, y;
  SppPointRec shift;
};

void miFillSppPoly(SpanSink& out, std::span<const SppPointRec> points, const SppOrigin& origin);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_FRACTIONAL_POLYGONS_H
