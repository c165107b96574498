#include "server/mi/arcs/arc_lengths.h"

#include <algorithm>
#include <numbers>

#include "server/mi/arcs/arc_math.h"

namespace quorix {
namespace {

constexpr double kRadiansPerUnit = kRadiansPerDegree * kDegreesPerUnit;
constexpr double kSettled = 1e-10;  // In pixels along the path.

// Carlson's symmetric elliptic integrals RF(x, y, z) and RD(x, y, z), which share their duplication steps: these go
// on until the arguments are so nearly equal that the series after them are exact to the last bit. Of x and y at most
// one may be 0; z must not be.
constexpr double kNearlyEqual = 1e-3;
constexpr int kMostSteps = 100;

struct CarlsonPair {
  double rf, rd;
};

CarlsonPair CarlsonRFRD(double x, double y, double z) {
  double sum = 0, scale = 1;
  // Each step brings the arguments four times nearer; a bound keeps a value that is no number from looping.
  for (int step = 0;; ++step) {
    const double meanF = (x + y + z) / 3, meanD = (x + y + 3 * z) / 5;
    if (std::max({x, y, z}) - std::min({x, y, z}) < kNearlyEqual * std::min(meanF, meanD) || step == kMostSteps) {
      const double fx = 1 - x / meanF, fy = 1 - y / meanF, fz = -fx - fy;
      const double f2 = fx * fy - fz * fz, f3 = fx * fy * fz;
      const double rf = (1 - f2 / 10 + f3 / 14 + f2 * f2 / 24 - 3 * f2 * f3 / 44) / std::sqrt(meanF);
      const double dx = 1 - x / meanD, dy = 1 - y / meanD, dz = -(dx + dy) / 3;
      const double xy = dx * dy, z2 = dz * dz;
      const double e2 = xy - 6 * z2, e3 = (3 * xy - 8 * z2) * dz, e4 = 3 * (xy - z2) * z2, e5 = xy * z2 * dz;
      const double series = 1 - 3 * e2 / 14 + e3 / 6 + 9 * e2 * e2 / 88 - 3 * e4 / 22 - 9 * e2 * e3 / 52 + 3 * e5 / 26;
      return {rf, 3 * sum + scale * series / (meanD * std::sqrt(meanD))};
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
  const auto [rf, rd] = CarlsonRFRD(c * c, 1 - m * s * s, 1);
  return s * rf - m / 3 * s * s * s * rd;
}

}  // namespace

DashMapRec::DashMapRec(double width, double height)
    : a_(width * 0.5),
      b_(height * 0.5),
      m_(a_ < b_ ? 1 - (a_ * a_) / (b_ * b_) : 1 - (b_ * b_) / (a_ * a_)),
      whole_(a_ > b_ ? SecondKind(std::numbers::pi / 2, m_) : 0) {
  for (int i = 0; i <= kDegrees; ++i) {
    const double degrees = i * 90.0 * (1.0 / kDegrees);
    points_[i] = {a_ * miDcos(degrees), b_ * miDsin(degrees)};
    speeds_[i] = speedAt(i * kRadiansPerDegree);
  }
  nearLengths_[0] = 0;
  for (int i = 1; i <= kDegrees; ++i) {
    const double middle = speedAt((i - 0.5) * kRadiansPerDegree);
    nearLengths_[i] = nearLengths_[i - 1] + kRadiansPerDegree / 6 * (speeds_[i - 1] + 4 * middle + speeds_[i]);
  }
  quarter_ = lengthWithin(std::numbers::pi / 2);
}

double DashMapRec::speedAt(double radians) const { return std::hypot(a_ * std::sin(radians), b_ * std::cos(radians)); }

// The path at parameter u is (a cos u, b sin u), so it runs at sqrt(a^2 sin^2 u + b^2 cos^2 u): the larger half axis
// times sqrt(1 - m sin^2) of u, or of the angle to the quarter turn where the ellipse is wide.
double DashMapRec::lengthWithin(double radians) const {
  if (a_ == b_) return a_ * radians;
  if (a_ < b_) return b_ * SecondKind(radians, m_);
  return a_ * (whole_ - SecondKind(std::numbers::pi / 2 - radians, m_));
}

// Within a degree, where the near lengths put it, the length follows the cubic between the degree's ends that runs at
// the path's speed at each.
double DashMapRec::nearAngle(double length) const {
  const double scaled = length * nearLengths_.back() / quarter_;
  const size_t degree = std::clamp<size_t>(
      std::upper_bound(nearLengths_.begin(), nearLengths_.end(), scaled) - nearLengths_.begin() - 1, 0, kDegrees - 1);
  const double rise = nearLengths_[degree + 1] - nearLengths_[degree], wanted = scaled - nearLengths_[degree];
  const double first = speeds_[degree] * kRadiansPerDegree, last = speeds_[degree + 1] * kRadiansPerDegree;
  double part = wanted / rise;
  for (int step = 0; step < 4; ++step) {
    const double p2 = part * part, p3 = p2 * part;
    const double reached = (p3 - 2 * p2 + part) * first + (3 * p2 - 2 * p3) * rise + (p3 - p2) * last;
    const double slope = (3 * p2 - 4 * part + 1) * first + 6 * (part - p2) * rise + (3 * p2 - 2 * part) * last;
    if (slope <= 0) break;
    part = std::clamp(part - (reached - wanted) / slope, 0.0, 1.0);
  }
  return (degree + part) * kRadiansPerDegree;
}

// Newton's steps from the near angle, kept within the angles that are known to bracket it. A step of d radians leaves
// the length astray by about half the speed's rate of change times d squared, which tells when to stop.
double DashMapRec::angleWithin(double length) const {
  if (length <= 0) return 0;
  if (length >= quarter_) return kQuarterTurn;
  if (a_ == b_) return length / a_ / kRadiansPerUnit;
  double low = 0, high = std::numbers::pi / 2;
  double radians = nearAngle(length);
  for (int step = 0; step < 100; ++step) {
    const double error = lengthWithin(radians) - length;
    if (error == 0) break;
    (error < 0 ? low : high) = radians;
    const double sine = std::sin(radians), cosine = std::cos(radians);
    const double speed = std::hypot(a_ * sine, b_ * cosine);
    const double change = (a_ * a_ - b_ * b_) * sine * cosine / speed;
    const double stride = error / speed;
    double next = radians - stride;
    const bool settled = std::abs(change) * stride * stride <= 2 * kSettled;
    if (!(low < next && next < high)) next = (low + high) / 2;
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
