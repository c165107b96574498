// What the pieces of one wide polyline are drawn with, and the joins and caps between them. Where the GC's function
// would show a pixel drawn twice, the pieces are gathered and drawn together at the end.

#ifndef QUORIX_SERVER_MI_LINES_WIDE_PEN_H
#define QUORIX_SERVER_MI_LINES_WIDE_PEN_H

#include "server/mi/lines/polygon_edges.h"

namespace quorix {

// One end of a segment.
struct LineFaceRec {
  DDXPointRec point{};
  SppPointRec corner;  // Half a line width from the point, square to the segment.
  PolySlopeRec slope;  // The direction into the segment, and the constant of its sides.
};

struct SegmentFaces {
  LineFaceRec start, end;
};

// Which ends of a segment reach half a line width past their points.
struct Projection {
  bool start = false, end = false;
};

enum class Ink { Foreground, Background };

// Whether the GC's paths may share one pen without changing the picture, and are wide enough to gain by it.
bool CanGatherPaths(const GCRec& gc);
bool HasPiledUpCaps(const GCRec& gc);
// Whether the fill ignores the foreground, so that the two kinds of double dash look alike and the whole path is drawn
// as a solid line.
bool DashesLookSolid(const GCRec& gc);

class WidePen {
 public:
  WidePen(DrawableRec& drawable, GCRec& gc, int lineWidth, size_t pointCount);

  const GCRec& gc() const { return gc_; }
  int width() const { return width_; }
  BoxRec bounds() const { return direct_.bounds(); }
  // Whether the foreground is known to cover the bounds already.
  bool hasCoveredAll() const { return fgGroup_.full(); }

  // The group that takes the foreground, when the line is so wide that the caps of its dashes pile up. Else null.
  SpanGroup* pile() { return gathering_ && HasPiledUpCaps(gc_) ? &fgGroup_ : nullptr; }

  // Where a piece goes. Good until the next call.
  SpanSink& in(Ink ink);

  // Follows the last piece.
  void finish();

 private:
  DrawableRec& drawable_;
  GCRec& gc_;
  int width_;
  bool gathering_;
  ForegroundSwitch foreground_;
  SpanBatch direct_;
  SpanGroup fgGroup_, bgGroup_;
};

// Joins the end of one segment to the start of the next, in the GC's join style.
void miLineJoin(WidePen& pen, Ink ink, LineFaceRec start, LineFaceRec previousEnd);

// A point a whole number of pixels along a segment from its start, less what the dash pattern had run past a whole
// number at the start: where a dash ends. Where that is none and the segment's length is whole too, as along the
// slopes of whole right triangles, pixels' centres can lie right on a cap's outline.
struct PointAlong {
  SppPointRec point(double length) const {
    if (shift == 0) {
      return {from.x + static_cast<double>(along * dx) / length, from.y + static_cast<double>(along * dy) / length};
    }
    const double distance = static_cast<double>(along) - shift;
    return {from.x + distance * static_cast<double>(dx) / length, from.y + distance * static_cast<double>(dy) / length};
  }

  DDXPointRec from;
  int64_t dx, dy;  // The segment's run.
  int64_t along;
  double shift = 0;  // Under a pixel.
};

// Discs a line width across. Each may leave out what the segments beside it cover.
void DrawRoundJoin(WidePen& pen, Ink ink, LineFaceRec start, LineFaceRec previousEnd);
void DrawRoundCap(WidePen& pen, Ink ink, const LineFaceRec& face);
// At the end of a dash. The face's corner and constant are those of the dash's end, relative to the face's point. The
// disc ends at the face where the dash is `covered`: long enough for its body to cover what the disc leaves out.
void DrawDashCap(WidePen& pen, const LineFaceRec& face, const PointAlong& centre, bool covered);
void DrawDot(WidePen& pen, Ink ink, DDXPointRec centre);

// Whole polylines.
void DrawSolidPath(WidePen& pen, std::span<const DDXPointRec> path);
void DrawDashedPath(WidePen& pen, std::span<const DDXPointRec> path);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_LINES_WIDE_PEN_H
