// The caps and joins of wide arcs: convex polygons with fractional corners, rounded as the arcs' own rows are.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_ENDS_H
#define QUORIX_SERVER_MI_ARCS_ARC_ENDS_H

#include "server/mi/arcs/arc_body.h"

namespace quorix {

void miArcCap(SpanSink& out, const wire::Arc& arc, ArcEnd end, int lineWidth, uint8_t capStyle);

// Joins the end of `first` to the start of `second`.
void miArcJoin(SpanSink& out, const wire::Arc& first, const wire::Arc& second, int lineWidth, uint8_t joinStyle);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_ENDS_H
