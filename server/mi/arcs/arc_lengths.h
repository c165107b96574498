// Distances along an ellipse's path, by which an arc is cut into dashes. Angles are in 64ths of a degree, and may be
// fractional: a dash ends where its length runs out, seldom on a whole 64th.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_LENGTHS_H
#define QUORIX_SERVER_MI_ARCS_ARC_LENGTHS_H

#include <array>

#include "server/mi/spans/geometry.h"

namespace quorix {

class DashMapRec {
 public:
  static constexpr int kDegrees = 90;

  // The ellipse must have both a width and a height.
  DashMapRec(double width, double height);

  // The ellipse's point at a whole degree of the first quadrant, relative to the centre.
  SppPointRec pointAt(int degree) const { return points_[degree]; }

  // The length of the path counterclockwise from 0 to an angle; below 0 it is negative.
  double angleToLength(double angle) const;
  // The angle at which that length is reached.
  double lengthToAngle(double length) const;

 private:
  // Within the first quadrant.
  double speedAt(double radians) const;
  double lengthWithin(double radians) const;
  double nearAngle(double length) const;  // In radians.
  double angleWithin(double length) const;

  double a_, b_;
  // The integral of the second kind that the length is, of this parameter, and its value along a whole quadrant.
  double m_, whole_;
  double quarter_;
  std::array<SppPointRec, kDegrees + 1> points_;
  // At each whole degree: the path's speed, and its length by Simpson's rule, which start the search for an angle.
  std::array<double, kDegrees + 1> speeds_, nearLengths_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_LENGTHS_H
