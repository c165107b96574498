// The caps and joins of wide arcs: half discs, and convex polygons with fractional corners, rounded as the arcs' own
// rows are.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_ENDS_H
#define QUORIX_SERVER_MI_ARCS_ARC_ENDS_H

#include "server/mi/arcs/arc_body.h"
#include "server/mi/arcs/fractional_polygons.h"

namespace quorix {

class ArcCaps {
 public:
  ArcCaps(SpanGroup& out, int lineWidth, uint8_t capStyle) : out_(out), lineWidth_(lineWidth), capStyle_(capStyle) {}

  void miArcCap(const ArcPiece& arc, ArcEnd end);
  // A face relative to the centre of an arc at `arc`.
  void miArcCap(const ArcFaceRec& face, const ArcPiece& arc);

 private:
  SpanGroup& out_;
  int lineWidth_;
  uint8_t capStyle_;
};

// Joins the end of `first` to the start of `second`.
void miArcJoin(SpanGroup& out, const ArcPiece& first, const ArcPiece& second, int lineWidth, uint8_t joinStyle);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_ENDS_H
