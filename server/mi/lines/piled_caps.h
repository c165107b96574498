// The round caps of a wide line's short dashes cover the same pixels thousands of times over. This finds the few
// dashes, and the few rows of each, that add anything.

#ifndef QUORIX_SERVER_MI_LINES_PILED_CAPS_H
#define QUORIX_SERVER_MI_LINES_PILED_CAPS_H

#include <functional>

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

// The centres of a dash's two caps, and how far each lies along the segment.
struct DashCentres {
  SppPointRec start, end;
  int64_t startAlong = 0, endAlong = 0;
};

// The dashes follow one another along a straight line. `draw` adds the one with that index to `out`, whose bounds are
// narrowed meanwhile. The group ends up as if all had been drawn whole.
void DrawPiledDashes(SpanGroup& out, std::span<const DashCentres> dashes, int lineWidth,
                     const std::function<void(size_t)>& draw);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_LINES_PILED_CAPS_H
