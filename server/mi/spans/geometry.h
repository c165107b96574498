// The arithmetic that all the shapes share. Geometry is worked in 64 bits and narrowed only once it has been clipped.

#ifndef QUORIX_SERVER_MI_SPANS_GEOMETRY_H
#define QUORIX_SERVER_MI_SPANS_GEOMETRY_H

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "include/gc.h"

namespace quorix {

// In 64ths of a degree, as requests give angles.
inline constexpr int kQuarterTurn = 90 * 64;
inline constexpr int kHalfTurn = 2 * kQuarterTurn;
inline constexpr int kFullTurn = 4 * kQuarterTurn;

// Into 0 ... kFullTurn - 1.
constexpr int NormalAngle(int angle) { return (angle % kFullTurn + kFullTurn) % kFullTurn; }
inline double NormalAngle(double angle) {
  const double within = std::fmod(angle, kFullTurn);
  if (within < 0) return within + kFullTurn < kFullTurn ? within + kFullTurn : 0;
  return within;
}
constexpr int ExtentOf(const wire::Arc& arc) { return std::clamp<int>(arc.angle2, -kFullTurn, kFullTurn); }
constexpr bool IsFullTurn(const wire::Arc& arc) { return ExtentOf(arc) == kFullTurn || ExtentOf(arc) == -kFullTurn; }

// A point between pixels.
struct SppPointRec {
  double x = 0, y = 0;

  friend SppPointRec operator+(SppPointRec a, SppPointRec b) { return {a.x + b.x, a.y + b.y}; }
  friend SppPointRec operator-(SppPointRec a, SppPointRec b) { return {a.x - b.x, a.y - b.y}; }
  friend SppPointRec operator-(SppPointRec a) { return {-a.x, -a.y}; }
  friend bool operator==(SppPointRec, SppPointRec) = default;
};

struct Interval {
  bool holds(double value) const { return min <= value && value <= max; }
  bool meets(Interval other) const { return min <= other.max && other.min <= max; }

  double min, max;
};

// How far from a point a box lies in a direction, whose length is 1.
inline Interval ExtentAlong(BoxRec box, SppPointRec from, SppPointRec direction) {
  const auto [left, right] = std::minmax({(box.x1 - from.x) * direction.x, (box.x2 - from.x) * direction.x});
  const auto [top, bottom] = std::minmax({(box.y1 - from.y) * direction.y, (box.y2 - from.y) * direction.y});
  return {left + top, right + bottom};
}

// With a pixel to spare.
inline bool DiscReaches(BoxRec box, double x, double y, double radius) {
  const double dx = std::max({box.x1 - x, x - box.x2, 0.0});
  const double dy = std::max({box.y1 - y, y - box.y2, 0.0});
  return !box.empty() && dx * dx + dy * dy <= (radius + 1) * (radius + 1);
}

// The first pixel at or after a position. Wild values stay small enough to add to.
inline int64_t ceilToInt(double value) {
  constexpr int64_t kLimit = 1'000'000'000'000'000;
  if (!(std::abs(value) < kLimit)) return std::clamp(Saturate<int64_t>(value), -kLimit, kLimit);
  const auto whole = static_cast<int64_t>(value);
  return whole + (static_cast<double>(whole) < value);
}

inline int64_t floorToInt(double value) { return -ceilToInt(-value); }

// Relative points add up in 16 bits, as the protocol's coordinates do.
inline std::vector<DDXPointRec> AbsolutePoints(uint8_t mode, std::span<const DDXPointRec> points) {
  std::vector<DDXPointRec> absolute(points.begin(), points.end());
  for (size_t i = 1; mode == CoordModePrevious && i < absolute.size(); ++i) {
    absolute[i].x = static_cast<int16_t>(absolute[i].x + absolute[i - 1].x);
    absolute[i].y = static_cast<int16_t>(absolute[i].y + absolute[i - 1].y);
  }
  return absolute;
}

constexpr bool SamePoint(DDXPointRec a, DDXPointRec b) { return a.x == b.x && a.y == b.y; }

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_SPANS_GEOMETRY_H
