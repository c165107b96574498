// Which part of each row of an ellipse belongs to a pie slice or a chord. Rows are named by their distance from the
// middle; each of the slice's two straight edges cuts the rows of the upper half or of the lower.

#ifndef QUORIX_SERVER_MI_FILLS_ARC_SLICE_H
#define QUORIX_SERVER_MI_FILLS_ARC_SLICE_H

#include <cstdint>

#include "include/wire/records.h"

namespace quorix {

// A straight edge of the slice, as the bound it sets on each row: a left edge keeps the pixels whose centres lie on
// it or right of it, a right edge those left of it.
struct miSliceEdgeRec {
  // An edge that cuts nothing, far left or far right.
  static miSliceEdgeRec Far(bool top, bool left);

  // The first column a left edge keeps on a row, or the last that a right edge keeps.
  int64_t boundOn(int64_t row) const;

  bool top = false;  // It cuts the upper half.
  bool left = false;
  // A point of the edge, and its direction with y downward; dy is not 0. Points on the axes are exact, so a centre
  // that lies on an edge between two of them is found to lie on it.
  double x = 0, y = 0, dx = 0, dy = 1;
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
