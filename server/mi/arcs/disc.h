// A disc of the line's width: the round cap of a wide arc, or a round join. A pixel right on the outline belongs to it
// when the inside lies to its right, or below it at the top of the disc.

#ifndef QUORIX_SERVER_MI_ARCS_DISC_H
#define QUORIX_SERVER_MI_ARCS_DISC_H

#include <optional>

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

class Disc {
 public:
  Disc(SppPointRec centre, int diameter) : centre_(centre), radius_(diameter * 0.5) {}

  // The centre lies `offset` from `origin`, whose coordinates are exact, at the distance whose square is given: on
  // the end of an arc of a circle. The pixels at the ends of each row are then weighed from the origin, so that those
  // whose centres lie on the outline, as they may where the offset has a rational coordinate or runs along a diagonal,
  // fall by the rule.
  void weighFrom(SppPointRec origin, SppPointRec offset, double offsetSquared) {
    frame_ = {origin, offset, offsetSquared};
  }
  void addTo(SpanGroup& out) const;

 private:
  struct Columns {
    int64_t left, right;  // The right is exclusive.
  };
  struct Frame {
    SppPointRec origin, offset;
    double offsetSquared;
  };

  Columns row(int64_t y) const;
  bool holds(int64_t x, int64_t y) const;

  SppPointRec centre_;
  double radius_;
  std::optional<Frame> frame_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_DISC_H
