// One wide arc without its caps and joins, and the faces at its ends that those start from.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_BODY_H
#define QUORIX_SERVER_MI_ARCS_ARC_BODY_H

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

// The line across one end of an arc, relative to the arc's centre, with y downward.
struct ArcFaceRec {
  SppPointRec clock, centre, counterClock;
};

enum class ArcEnd { Start, End };

// An arc of no width or no height is a bar.
constexpr bool IsFlat(const wire::Arc& arc) { return arc.width == 0 || arc.height == 0; }

// In all of these the line width is at least 1.

// What lies outside `wanted` may be left out.
void drawArc(SpanGroup& out, const wire::Arc& arc, int lineWidth, BoxRec wanted);
void drawZeroArc(SpanSink& out, const wire::Arc& arc, int lineWidth);
ArcFaceRec FaceOf(const wire::Arc& arc, int lineWidth, ArcEnd end);

// Whether an arc's whole ellipse, with any caps, may reach into the bounds.
inline bool MayBeSeen(const SpanSink& out, const wire::Arc& arc, int lineWidth) {
  const int margin = lineWidth + 2;
  return out.reaches(arc.x - margin, arc.y - margin, arc.x + arc.width + margin, arc.y + arc.height + margin);
}

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_BODY_H
