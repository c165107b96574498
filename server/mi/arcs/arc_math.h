// Trigonometry in degrees that is exact on the axes, and roots that take rounding noise in their stride.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_MATH_H
#define QUORIX_SERVER_MI_ARCS_ARC_MATH_H

#include <algorithm>
#include <cmath>

namespace quorix {

inline constexpr double kDegreesPerUnit = 1.0 / 64;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kDegreesPerRadian = 57.29577951308232;

// Lengths that differ by no more than this are the same.
inline constexpr double kEpsilon = 1e-06;

// Which axis an angle lies on, 0 to 3, or -1 for none.
inline int AxisOf(double degrees) {
  const double quarters = degrees * (1.0 / 90);
  return quarters == std::floor(quarters) && std::abs(quarters) < 1e6 ? static_cast<int>(quarters) & 3 : -1;
}

inline double miDcos(double degrees) {
  constexpr double kOnAxis[] = {1, 0, -1, 0};
  const int axis = AxisOf(degrees);
  return axis >= 0 ? kOnAxis[axis] : std::cos(degrees * kRadiansPerDegree);
}

inline double miDsin(double degrees) {
  constexpr double kOnAxis[] = {0, 1, 0, -1};
  const int axis = AxisOf(degrees);
  return axis >= 0 ? kOnAxis[axis] : std::sin(degrees * kRadiansPerDegree);
}

inline double miDasin(double sine) { return std::abs(sine) == 1 ? 90 * sine : std::asin(sine) * kDegreesPerRadian; }

inline double miDatan2(double dy, double dx) {
  if (dy == 0) return dx < 0 ? 180.0 : 0.0;
  if (dx == 0) return dy > 0 ? 90.0 : -90.0;
  if (std::abs(dy) != std::abs(dx)) return std::atan2(dy, dx) * kDegreesPerRadian;
  if (dy > 0) return dx > 0 ? 45.0 : 135.0;
  return dx > 0 ? 315.0 : 225.0;
}

inline double Sqrt(double value) { return std::sqrt(std::max(value, 0.0)); }

inline double miCbrt(double value) { return std::copysign(std::pow(std::abs(value), 1.0 / 3), value); }

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_MATH_H
