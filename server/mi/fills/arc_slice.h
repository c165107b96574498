// Which part of each row of an ellipse belongs to a pie slice or a chord. Rows are named by their distance from the
// middle; each of the slice's two straight edges cuts the rows of the upper half or of the lower.

#ifndef QUORIX_SERVER_MI_FILLS_ARC_SLICE_H
#define QUORIX_SERVER_MI_FILLS_ARC_SLICE_H

#include <cstdint>

#include "include/wire/records.h"

namespace quorix {

// Steps from the ellipse's outermost row toward its middle.
struct miSliceEdgeRec {
  // An upright edge.
  static miSliceEdgeRec At(int64_t x, bool top) { return {.top = top, .x = x, .dx = -1}; }

  void step() {
    x -= stepx;
    e -= dx;
    if (e > 0) return;
    x -= deltax;
    e += dy;
  }

  bool top = false;  // It cuts the upper half.
  int64_t x = 0, stepx = 0, deltax = 0, e = 0, dy = 0, dx = 0;
};

struct SliceHalf {
  bool holds(int64_t y) const { return minY <= y && y <= maxY; }

  int64_t minY, maxY;
  bool flipped = false;  // The slice covers the outer parts of each row, not what lies between the edges.
};

// Edge 1 bounds the upper half on the right and the lower half on the left; edge 2 does the reverse.
struct miArcSliceRec {
  miSliceEdgeRec edge1, edge2;
  SliceHalf upper, lower;
};

miArcSliceRec miFillArcSkiceSetup(const wire::Arc& arc, uint8_t arcMode);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_FILLS_ARC_SLICE_H
