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

  // A pixel whose centre the caller knows to lie exactly on the outline, where rounding could put it either way, and
  // whether it belongs.
  void settle(int64_t x, int64_t y, bool belongs) { settled_ = {x, y, belongs}; }
  void addTo(SpanGroup& out) const;

 private:
  struct Columns {
    int64_t left, right;  // The right is exclusive.
  };
  struct Settled {
    int64_t x, y;
    bool belongs;
  };

  Columns row(int y) const;

  SppPointRec centre_;
  double radius_;
  std::optional<Settled> settled_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_DISC_H
