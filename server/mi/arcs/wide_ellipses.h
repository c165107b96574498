// Whole solid wide ellipses, which need none of the general arc's geometry. The rows of recent ones are remembered.

#ifndef QUORIX_SERVER_MI_ARCS_WIDE_ELLIPSES_H
#define QUORIX_SERVER_MI_ARCS_WIDE_ELLIPSES_H

#include "server/mi/spans/span_output.h"

namespace quorix {

// The arc's width and height and the line width are all at least 1.
void miFillWideEllipse(SpanSink& out, const wire::Arc& arc, int lineWidth);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_WIDE_ELLIPSES_H
