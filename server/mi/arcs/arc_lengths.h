// Distances along an ellipse, by which an arc is cut into dashes. Angles are in 64ths of a degree.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_LENGTHS_H
#define QUORIX_SERVER_MI_ARCS_ARC_LENGTHS_H

#include <array>

#include "server/mi/spans/geometry.h"

namespace quorix {

class DashMapRec {
 public:
  static constexpr int kDegrees = 90;

  explicit DashMapRec(const wire::Arc& arc);

  // The ellipse's point at a whole degree of the first quadrant, relative to the centre.
  SppPointRec pointAt(int degree) const { return points_[degree]; }

  // The angle that lies `remaining` pixels along from `from` toward `to`, or `to` if that comes first. What is used is
  // taken off `remaining`.
  int computeAngleFromPath(int from, int to, int& remaining) const;

 private:
  double angleToLength(int angle) const;
  int lengthToAngle(double length) const;

  std::array<SppPointRec, kDegrees + 1> points_;
  std::array<double, kDegrees + 1> lengths_;  // From 0 degrees.
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_LENGTHS_H
