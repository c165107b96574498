// The edges of a wide ellipse: the curves half a line width outside and inside it. All of this is in the first
// quadrant, relative to the centre, with y upward.

#ifndef QUORIX_SERVER_MI_ARCS_OFFSET_ELLIPSE_H
#define QUORIX_SERVER_MI_ARCS_OFFSET_ELLIPSE_H

#include <array>
#include <bitset>
#include <optional>

#include "server/mi/spans/geometry.h"

namespace quorix {

enum class ArcEdge { Inner, Outer };

class OffsetEllipse {
 public:
  OffsetEllipse(double halfWidth, double halfHeight, double lineWidth);

  bool isCircle() const { return w == h; }

  SppPointRec pointAt(double degrees) const;
  SppPointRec pointAtHeight(double y) const;

  // Where the normal through a point of the ellipse meets an edge.
  SppPointRec onEdge(ArcEdge edge, SppPointRec point) const;

  // The height, between y0 and y1, of the ellipse's point whose normal meets the edge at the height `edgeY`.
  // There is no closed form, so this searches.
  std::optional<double> ellipseY(ArcEdge edge, double edgeY, double y0, double y1);

  // Where the line is wider than the ellipse is curved, the inner edge doubles back in a tail. This is the height of
  // the ellipse's point at the tail's tip, or 0.
  double tailEllipseY() const;

  const double w, h, lineWidth;
  const double w2, h2, w4, h4;

 private:
  class Search;
  static constexpr int kCells = 512;

  // An edge's height at evenly spaced heights of the ellipse, each worked out when first needed.
  struct Samples {
    std::bitset<kCells + 1> known;
    std::array<double, kCells + 1> values;
  };
  Samples inner_, outer_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_OFFSET_ELLIPSE_H
