// The round cap of a wide arc: the half of a disc of the line's width that lies ahead of a face; or, for a round join,
// the whole disc. A pixel right on the outline belongs to it when the inside lies to its right, or below it at the top
// of the disc.

#ifndef QUORIX_SERVER_MI_ARCS_HALF_DISC_H
#define QUORIX_SERVER_MI_ARCS_HALF_DISC_H

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

class HalfDisc {
 public:
  // `outward` is of length 1 and points from the straight side into the half disc.
  HalfDisc(SppPointRec centre, SppPointRec outward, int diameter);
  static HalfDisc Whole(SppPointRec centre, int diameter) { return {centre, {0, 0}, diameter}; }

  void addTo(SpanGroup& out) const;

 private:
  struct Columns {
    int64_t left, right;  // The right is exclusive.
  };

  BoxRec gapsInReach(SpanGroup& out) const;
  Columns row(int y) const;

  SppPointRec centre_, outward_;
  double radius_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_HALF_DISC_H
