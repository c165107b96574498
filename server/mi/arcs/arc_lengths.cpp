#include "server/mi/arcs/arc_lengths.h"

#include <algorithm>
#include <numbers>

#include "server/mi/arcs/arc_math.h"

namespace quorix {
namespace {

constexpr double kRadiansPerUnit = kRadiansPerDegree * kDegreesPerUnit;

// Carlson's symmetric elliptic integrals, by duplication until the arguments are so nearly equal that the series
// after them is exact to the last bit. At most one argument may be 0.
constexpr double kNearlyEqual = 1e-3;

double CarlsonRF(double x, double y, double z) {
  for (;;) {
    const double mean = (x + y + z) / 3;
    const double dx = 1 - x / mean, dy = 1 - y / mean, dz = -dx - dy;
    if (std::max({std::abs(dx), std::abs(dy), std::abs(dz)}) < kNearlyEqual) {
      const double e2 = dx * dy - dz * dz, e3 = dx * dy * dz;
      return (1 - e2 / 10 + e3 / 14 + e2 * e2 / 24 - 3 * e2 * e3 / 44) / std::sqrt(mean);
    }
    const double rx = std::sqrt(x), ry = std::sqrt(y), rz = std::sqrt(z);
    const double lambda = rx * ry + ry * rz + rz * rx;
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
  }
}

// Of x and y at most one may be 0; z must not be.
double CarlsonRD(double x, double y, double z) {
  double sum = 0, scale = 1;
  for (;;) {
    const double mean = (x + y + 3 * z) / 5;
    const double dx = 1 - x / mean, dy = 1 - y / mean, dz = -(dx + dy) / 3;
    if (std::max({std::abs(dx), std::abs(dy), std::abs(dz)}) < kNearlyEqual) {
      const double xy = dx * dy, z2 = dz * dz;
      const double e2 = xy - 6 * z2, e3 = (3 * xy - 8 * z2) * dz, e4 = 3 * (xy - z2) * z2, e5 = xy * z2 * dz;
      const double series = 1 - 3 * e2 / 14 + e3 / 6 + 9 * e2 * e2 / 88 - 3 * e4 / 22 - 9 * e2 * e3 / 52 + 3 * e5 / 26;
      return 3 * sum + scale * series / (mean * std::sqrt(mean));
    }
    const double rx = std::sqrt(x), ry = std::sqrt(y), rz = std::sqrt(z);
    const double lambda = rx * ry + ry * rz + rz * rx;
    sum += scale / (rz * (z + lambda));
    scale /= 4;
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
  }
}

// The integral of sqrt(1 - m sin^2 u) from 0 to phi, for phi in [0, pi/2] and m in [0, 1).
double SecondKind(double phi, double m) {
  const double s = std::sin(phi), c = std::cos(phi);
  const double x = c * c, y = 1 - m * s * s;
  return s * CarlsonRF(x, y, 1) - m / 3 * s * s * s * CarlsonRD(x, y, 1);
}

}  // namespace

DashMapRec::DashMapRec(double width, double height) : a_(width * 0.5), b_(height * 0.5) {
  for (int i = 0; i <= kDegrees; ++i) {
    const double degrees = i * 90.0 * (1.0 / kDegrees);
    points_[i] = {a_ * miDcos(degrees), b_ * miDsin(degrees)};
  }
  chords_[0] = 0;
  for (int i = 1; i <= kDegrees; ++i) {
    const SppPointRec step = points_[i] - points_[i - 1];
    chords_[i] = chords_[i - 1] + std::hypot(step.x, step.y);
  }
  quarter_ = lengthWithin(std::numbers::pi / 2);
}

// The path at parameter u is (a cos u, b sin u), so it runs at sqrt(a^2 sin^2 u + b^2 cos^2 u): the larger half axis
// times sqrt(1 - m sin^2) of u, or of the angle to the quarter turn where the ellipse is wide.
double DashMapRec::lengthWithin(double radians) const {
  if (a_ == b_) return a_ * radians;
  if (a_ < b_) return b_ * SecondKind(radians, 1 - (a_ * a_) / (b_ * b_));
  const double m = 1 - (b_ * b_) / (a_ * a_);
  return a_ * (SecondKind(std::numbers::pi / 2, m) - SecondKind(std::numbers::pi / 2 - radians, m));
}

// Newton's steps from where the polygon puts the length, kept within the angles that are known to bracket it.
double DashMapRec::angleWithin(double length) const {
  if (length <= 0) return 0;
  if (length >= quarter_) return kQuarterTurn;
  if (a_ == b_) return length / a_ / kRadiansPerUnit;
  const double scaled = length * chords_.back() / quarter_;
  const size_t degree = std::clamp<size_t>(
      std::upper_bound(chords_.begin(), chords_.end(), scaled) - chords_.begin() - 1, 0, kDegrees - 1);
  const double part = (scaled - chords_[degree]) / (chords_[degree + 1] - chords_[degree]);
  double low = 0, high = std::numbers::pi / 2;
  double radians = (degree + part) * kRadiansPerDegree;
  for (int step = 0; step < 100; ++step) {
    const double error = lengthWithin(radians) - length;
    if (error == 0) break;
    (error < 0 ? low : high) = radians;
    const double speed = std::hypot(a_ * std::sin(radians), b_ * std::cos(radians));
    double next = radians - error / speed;
    if (!(low < next && next < high)) next = (low + high) / 2;
    const bool settled = std::abs(next - radians) <= 1e-15;
    radians = next;
    if (settled || low == high) break;
  }
  return radians / kRadiansPerUnit;
}

// Every other quadrant is the first one run backward.
double DashMapRec::angleToLength(double angle) const {
  const double quadrant = std::floor(angle / kQuarterTurn);
  const double within = angle - quadrant * kQuarterTurn;
  const auto lengthTo = [this](double units) {
    if (units <= 0) return 0.0;
    return units >= kQuarterTurn ? quarter_ : lengthWithin(units * kRadiansPerUnit);
  };
  const bool backward = std::fmod(quadrant, 2) != 0;
  return quadrant * quarter_ + (backward ? quarter_ - lengthTo(kQuarterTurn - within) : lengthTo(within));
}

double DashMapRec::lengthToAngle(double length) const {
  const double quadrant = std::floor(length / quarter_);
  const double within = std::clamp(length - quadrant * quarter_, 0.0, quarter_);
  const bool backward = std::fmod(quadrant, 2) != 0;
  return quadrant * kQuarterTurn + (backward ? kQuarterTurn - angleWithin(quarter_ - within) : angleWithin(within));
}

}  // namespace quorix
