// The area that a line sweeps along part of an ellipse's first quadrant, row by row. Coordinates are relative to the
// centre, with y upward. The right end is the one nearer 0 degrees.

#ifndef QUORIX_SERVER_MI_ARCS_SWEEP_OUTLINE_H
#define QUORIX_SERVER_MI_ARCS_SWEEP_OUTLINE_H

#include <optional>

#include "server/mi/arcs/offset_ellipse.h"

namespace quorix {

// What a sweep covers of one row: one stretch, or two where it doubles back.
struct SweptRow {
  Interval extent() const { return {first.min, second.value_or(first).max}; }

  Interval first;
  std::optional<Interval> second;
};

class SweepOutline {
 public:
  SweepOutline(OffsetEllipse& ellipse, double startDegrees, double endDegrees);

  Interval rows() const { return {std::min(inner_.min, outer_.min), std::max(inner_.max, outer_.max)}; }
  SweptRow arcSpan(double y);

  // Whether the same straight lines bound all of these rows, so that none reaches farther than the first and last do.
  bool isStraightOver(Interval heights) const;

 private:
  // The sweeping line at one end.
  struct EndLine {
    EndLine(const OffsetEllipse& ellipse, SppPointRec point);

    bool crosses(double y) const { return sloping && inner.y <= y && y <= outer.y; }
    double xAt(double y) const { return m * y + b; }

    SppPointRec centre, inner, outer;
    bool sloping;
    double m = 0, b = 0;
  };

  // Two crossings of a row by one side of the sweep. Mostly they are the same.
  struct Crossings {
    double first, second;
  };

  Crossings innerSide(double y);
  Crossings outerSide(double y);
  Crossings innerXs(double y);
  double outerX(double y);
  double edgeX(ArcEdge edge, std::optional<double> ellipseY) const;
  double hookX(double y, bool left) const;

  OffsetEllipse& ellipse_;
  EndLine right_, left_;
  double tailY_;
  Interval centre_, inner_, outer_;  // The heights that the ellipse and each edge take.
  Interval pivoting_;                // Holds every height at which the sweeping line pivots.
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_SWEEP_OUTLINE_H
