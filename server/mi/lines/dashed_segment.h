// The dashes of one segment of a wide line. Each is a quadrilateral, with caps of its own when the gaps are left out.

#ifndef QUORIX_SERVER_MI_LINES_DASHED_SEGMENT_H
#define QUORIX_SERVER_MI_LINES_DASHED_SEGMENT_H

#include "server/mi/dash_pattern.h"
#include "server/mi/lines/wide_pen.h"

namespace quorix {

// Draws from the place in the pattern, and moves it to the segment's end. The two points differ.
SegmentFaces miWideDashSegment(WidePen& pen, DashPlace& dash, DDXPointRec from, DDXPointRec to, Projection project);

// Half a line width behind the start of a dashed segment.
void miLineProjectingCap(WidePen& pen, const LineFaceRec& start);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_LINES_DASHED_SEGMENT_H
