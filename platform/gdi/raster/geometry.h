// Exact answers to "which pixels of this row lie in the shape?". Shapes are given in 256ths of a pixel. A pixel whose
// centre is on the edge belongs to the shape if the inside lies to its right, or below it where the edge is level.

#ifndef QUORIX_PLATFORM_GDI_RASTER_GEOMETRY_H
#define QUORIX_PLATFORM_GDI_RASTER_GEOMETRY_H

#include <algorithm>
#include <cstdint>

#include "platform/handles.h"
#include "platform/rounding.h"

namespace win16::gdi {

constexpr int64_t kSubpixels = 256;

struct FinePoint {
  static constexpr FinePoint Of(POINT p) { return {p.x * kSubpixels, p.y * kSubpixels}; }
  friend constexpr FinePoint operator-(FinePoint a, FinePoint b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr bool operator==(FinePoint, FinePoint) = default;

  int64_t x = 0, y = 0;
};

// Positive when `b` points counterclockwise of `a`, as seen on the screen.
constexpr int64_t Turn(FinePoint a, FinePoint b) { return a.y * b.x - a.x * b.y; }

// The pixels from `left` up to `right`.
struct Run {
  bool empty() const { return right <= left; }

  int left = 0, right = 0;
};

class HalfPlane {
 public:
  // What lies counterclockwise of the line through `origin` along `direction`, once that line has been moved
  // clockwise by `margin`.
  HalfPlane(FinePoint origin, FinePoint direction, int64_t margin = 0);

  Run cut(Run run, int y) const;

 private:
  int64_t a_, b_, c_;  // Inside, a * x + b * y + c is not negative.
};

// The same without a margin, for a line whose points are given `1 << finerBits` times finer than FinePoint's and
// weighed in 128 bits: a line that meets the grid anywhere, such as a chord between two points of an ellipse, puts a
// pixel whose centre lies all but on it on its own side.
class FineHalfPlane {
 public:
  FineHalfPlane(FinePoint origin, FinePoint direction, int finerBits);

  Run cut(Run run, int y) const;

 private:
  __int128 a_, b_, c_;
};

struct Oval {
  Run row(int y) const;

  FinePoint center;
  int64_t radiusX, radiusY;
};

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_RASTER_GEOMETRY_H
