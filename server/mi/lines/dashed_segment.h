// The dashes of one segment of a wide line. Each is a quadrilateral, with caps of its own when the gaps are left out.

#ifndef QUORIX_SERVER_MI_LINES_DASHED_SEGMENT_H
#define QUORIX_SERVER_MI_LINES_DASHED_SEGMENT_H

#include "server/mi/dash_pattern.h"
#include "server/mi/lines/wide_pen.h"

namespace quorix {

// Where a path has come to in its dash pattern: the cursor, and how far past its whole place, under a pixel. The
// pattern is measured along the whole path, so the part of a pixel that one segment leaves carries into the next.
struct DashPlace {
  explicit DashPlace(const GCRec& gc) : cursor(gc) {}

  // Whether the dash at the place has begun, rather than ending there.
  bool hasBegun() const { return cursor.used() != 0 || beyond != 0; }

  DashCursor cursor;
  double beyond = 0;
};

// Draws from the place in the pattern, and moves it to the segment's end. The two points differ.
SegmentFaces miWideDashSegment(WidePen& pen, DashPlace& dash, DDXPointRec from, DDXPointRec to, Projection project);

// Half a line width behind the start of a dashed segment.
void miLineProjectingCap(WidePen& pen, const LineFaceRec& start);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_LINES_DASHED_SEGMENT_H
