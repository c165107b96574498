// Trigonometry in degrees that is exact on the axes and at twelfths of a turn, and roots that take rounding noise in
// their stride.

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

// Which twelfth of a turn an angle lies on, 0 to 11, or -1 for none.
inline int TwelfthOf(double degrees) {
  const double twelfths = degrees / 30;
  if (twelfths != std::floor(twelfths) || std::abs(twelfths) >= 1e6) return -1;
  return (static_cast<int>(twelfths) % 12 + 12) % 12;
}

// On the twelfths the cosine is rational or half the root of 3, taken the same way every time: so that chords and caps
// through pixels' centres there, and on the axes, are exactly where they should be.
inline double miDcos(double degrees) {
  constexpr double kHalfRoot3 = 0.8660254037844386;
  constexpr double kOnTwelfths[] = {1,  kHalfRoot3,  0.5,  0, -0.5, -kHalfRoot3,
                                    -1, -kHalfRoot3, -0.5, 0, 0.5,  kHalfRoot3};
  const int twelfth = TwelfthOf(degrees);
  return twelfth >= 0 ? kOnTwelfths[twelfth] : std::cos(degrees * kRadiansPerDegree);
}

inline double miDsin(double degrees) {
  const int twelfth = TwelfthOf(degrees);
  return twelfth >= 0 ? miDcos((twelfth + 9) % 12 * 30) : std::sin(degrees * kRadiansPerDegree);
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
