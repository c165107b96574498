#include "server/mi/arcs/arc_lengths.h"

#include "server/mi/arcs/arc_math.h"

namespace quorix {

DashMapRec::DashMapRec(const wire::Arc& arc) {
  for (int i = 0; i <= kDegrees; ++i) {
    const double degrees = i * 90.0 * (1.0 / kDegrees);
    points_[i] = {arc.width * 0.5 * miDcos(degrees), arc.height * 0.5 * miDsin(degrees)};
  }
  lengths_[0] = 0;
  for (int i = 1; i <= kDegrees; ++i) {
    const SppPointRec step = points_[i] - points_[i - 1];
    lengths_[i] = lengths_[i - 1] + std::hypot(step.x, step.y);
  }
}

// Every other quadrant is the first one run backward.
double DashMapRec::angleToLength(int angle) const {
  const double quarter = lengths_.back();
  double total = 0;
  bool backward = false;
  for (; angle >= kQuarterTurn; angle -= kQuarterTurn) {
    total += quarter;
    backward = !backward;
  }
  if (backward) angle = kQuarterTurn - angle;

  const int degree = angle / 64;
  const int excess = angle % 64;
  double length = lengths_[degree];
  if (excess > 0) length += (lengths_[degree + 1] - lengths_[degree]) * excess * kDegreesPerUnit;
  return total + (backward ? quarter - length : length);
}

int DashMapRec::lengthToAngle(double length) const {
  const double quarter = lengths_.back();
  if (quarter == 0) return 2 * kFullTurn;
  int angle = 0;
  bool backward = false;
  for (; length >= quarter; length -= quarter) {
    angle += kQuarterTurn;
    backward = !backward;
  }
  if (backward) length = quarter - length;

  const auto below = std::lower_bound(lengths_.begin() + 1, lengths_.end() - 1, length) - 1;
  const int within = Saturate<int>(64 * (length - below[0]) / (below[1] - below[0]) + 64 * (below - lengths_.begin()));
  return angle + (backward ? kQuarterTurn - within : within);
}

int DashMapRec::computeAngleFromPath(int from, int to, int& remaining) const {
  // A clockwise walk is measured in the mirror image.
  const auto forward = [clockwise = to < from](int angle) { return clockwise ? kFullTurn - angle : angle; };
  const double start = angleToLength(forward(from));
  const int reached = lengthToAngle(start + remaining);
  if (reached > forward(to)) {
    remaining -= Saturate<int>(angleToLength(forward(to)) - start);
    return to;
  }
  remaining = 0;
  // On a huge ellipse a short dash is less than a unit of angle.
  return forward(std::max(reached, forward(from) + 1));
}

}  // namespace quorix
