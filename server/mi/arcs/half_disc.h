// The ideal shape of an arc's round cap. The cap itself is a polygon with a corner for each pixel of its outline, seen
// or not; but it differs from this so little that only the pixels right on the outline need the polygon.

#ifndef QUORIX_SERVER_MI_ARCS_HALF_DISC_H
#define QUORIX_SERVER_MI_ARCS_HALF_DISC_H

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

class HalfDisc {
 public:
  // `outward` is of length 1 and points from the straight side into the half disc.
  HalfDisc(SppPointRec centre, SppPointRec outward, int diameter);

  // Adds the pixels that the polygon is sure to cover. False when that leaves the polygon nothing to add.
  bool addInterior(SpanGroup& out) const;
  // Whether the polygon could cover a pixel that the group lacks.
  bool mayAddTo(SpanGroup& out) const;

 private:
  struct Columns {
    int64_t left, right;  // The right is exclusive.
  };

  BoxRec gapsInReach(SpanGroup& out) const;
  // With the outline moved outward by `margin`.
  Columns row(int y, double margin) const;

  SppPointRec centre_, outward_;
  double radius_;
  double doubt_;  // How far the polygon may stray from the outline.
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_HALF_DISC_H
