// Paths drawn with a pen of one pixel, solid or dashed.

#include <cstdlib>

#include "platform/gdi/raster/pens.h"

namespace win16 {
namespace gdi {
namespace {

// The pixels from one point up to another, one for each step along the longer axis. Any stretch of it can be walked
// without walking what comes before.
class ThinLine {
 public:
  // Members are built in declaration order, so level_ must stay ahead of the axes that depend on
  // it. An exact diagonal counts as steep. bounds_ takes in `to`, though walk() stops before it.
  ThinLine(POINT from, POINT to)
      : level_(std::abs(to.y - from.y) < std::abs(to.x - from.x)),
        major_(level_ ? Axis(from.x, to.x) : Axis(from.y, to.y)),
        minor_(level_ ? Axis(from.y, to.y) : Axis(from.x, to.x)),
        tieBias_(to.x > from.x ? 0 : 1),
        bounds_{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                std::max(from.y, to.y) + 1} {}

  int64_t length() const { return major_.length; }
  const RECT& bounds() const { return bounds_; }

  // Calls `visit(point, step)` for each pixel within `box`.
  template <class Visit>
  void walk(const RECT& box, Visit&& visit) const {
    const Range steps = box == bounds_ ? Range{0, length()} : stepsWithin(box);
    // A line of no length leaves here, before the division by its length.
    if (steps.first >= steps.end) return;
    // The pixel at `step` lies (2 * minor length * step + length - tieBias_) / (2 * length) to the
    // side, rounded down. `error` is the remainder less the divisor, so it reaches 0 just when the
    // next pixel shifts. The minor length never exceeds the major one, so one shift a step is
    // enough. From (0, 0) to (4, 2) this gives (0, 0), (1, 1), (2, 1), (3, 2).
    const int64_t progress = 2 * minor_.length * steps.first + length() - tieBias_;
    const int64_t sideways = steps.first == 0 ? 0 : progress / (2 * length());
    int64_t error = progress - 2 * length() * (sideways + 1);
    int major = major_.at(steps.first), minor = minor_.at(sideways);
    for (int64_t step = steps.first; step < steps.end; ++step, major += major_.sign) {
      visit(level_ ? POINT{major, minor} : POINT{minor, major}, step);
      error += 2 * minor_.length;
      if (error < 0) continue;
      error -= 2 * length();
      minor += minor_.sign;
    }
  }

 private:
  struct Range {
    int64_t first, end;
  };

  struct Axis {
    Axis(int from, int to) : start(from), sign(to < from ? -1 : 1), length(std::abs(to - from)) {}
    int at(int64_t distance) const { return start + sign * static_cast<int>(distance); }
    // Running backwards from 10, coordinates 2 up to 5 are distances 6 up to 9: the excluded end
    // changes sides, hence the ones added.
    Range distancesWithin(int64_t low, int64_t high) const {
      return sign > 0 ? Range{low - start, high - start} : Range{start - high + 1, start - low + 1};
    }

    int start, sign;
    int64_t length;
  };

  // The formula in walk() solved for the step; change both together, or the parts of a clipped
  // line no longer meet. For lengths 4 and 2 the first shift comes at (8 - 4) / 4, step 1. The two
  // early returns also keep a minor length of 0 out of the division.
  int64_t firstStepAt(int64_t sideways) const {
    if (sideways <= 0) return 0;
    if (sideways > minor_.length) return length();
    return CeilDiv(2 * length() * sideways - length() + tieBias_, 2 * minor_.length);
  }

  // The sideways position never turns back, so the steps within the box are one stretch, the
  // overlap of both axes' ranges. If the line misses the box, `first` may lie beyond `end`.
  Range stepsWithin(const RECT& box) const {
    const RECT turned = level_ ? box : RECT{box.top, box.left, box.bottom, box.right};
    const Range along = major_.distancesWithin(turned.left, turned.right);
    const Range across = minor_.distancesWithin(turned.top, turned.bottom);
    return {std::max(along.first, firstStepAt(across.first)), std::min({along.end, firstStepAt(across.end), length()})};
  }

  bool level_;
  Axis major_, minor_;
  int tieBias_;  // Halfway between two pixels, a line that runs rightwards steps sideways and any other waits.
  RECT bounds_;
};

template <class Pixel>
void StrokeThin(DeviceContext& dc, std::span<const POINT> points) {
  const PenStrokes strokes(dc);
  Pixel* const pixels = dc.surface().at<Pixel>(0, 0);
  const ptrdiff_t stride = dc.surface().width();
  // Carries the dashes across corners, growing by the full length even where a line is clipped.
  // After a line of 20 the next starts at step 20, in the gap of an 18 and 6 pattern.
  int64_t travelled = 0;
  for (size_t nth = 1; nth < points.size(); ++nth) {
    const ThinLine line(points[nth - 1], points[nth]);
    dc.forEachWritablePart(line.bounds(), [&](const RECT& part) {
      if (strokes.solid()) {
        line.walk(part, [=, mix = strokes.at(0)](POINT p, int64_t) { mix.apply(pixels[p.y * stride + p.x]); });
      } else {
        line.walk(part, [&](POINT p, int64_t step) { strokes.at(travelled + step).apply(pixels[p.y * stride + p.x]); });
      }
    });
    travelled += line.length();
  }
}

}  // namespace

PenStrokes::PenStrokes(const DeviceContext& dc) : dash_(Mix::Of(Rop2Table(dc), dc.pixel(dc.pen->color), dc)) {
  // By style, from the low bit: 18 on and 6 off; 3 and 3; 9, 6, 3, 6; 9, 3, 3, 3, 3, 3.
  constexpr std::array<uint32_t, 5> kDashes = {0, 0x03FFFF, 0x1C71C7, 0x0381FF, 0x1C71FF};
  if (dc.pen->style == PS_SOLID || dc.pen->style == PS_NULL) return;
  dashes_ = kDashes[dc.pen->style];
  period_ = 24;
  // Otherwise gap_ keeps its initial masks, which leave the destination as it is.
  if (dc.bkMode == OPAQUE) gap_ = Mix::Of(Rop2Table(dc), dc.pixel(dc.bkColor), dc);
}

void StrokePath(DeviceContext& dc, std::span<const POINT> points) {
  if (dc.pen->style == PS_NULL) return;
  if (IsWide(*dc.pen.object)) {
    std::vector<FinePoint> path(points.size());
    std::ranges::transform(points, path.begin(), FinePoint::Of);
    StrokeWide(dc, path);
  } else {
    dc.surface().withPixelType([&]<class Pixel>(Pixel) { StrokeThin<Pixel>(dc, points); });
  }
}

}  // namespace gdi

bool LineTo(HDC hdc, int x, int y) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc) return false;
  // The position moves even if the pen draws nothing. A thin pen leaves the end pixel to the next
  // call, and since each call is a path of its own, dashes start afresh.
  const POINT from = std::exchange(dc->position, {x, y});
  gdi::StrokePath(*dc, std::array{dc->toSurface(from), dc->toSurface(dc->position)});
  return true;
}

bool Polyline(HDC hdc, std::span<const POINT> points) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc || points.size() < 2) return false;
  static std::vector<POINT> placed;
  // One buffer serves call after call, so its memory is reused; resizing drops what a longer path
  // left behind.
  placed.resize(points.size());
  std::ranges::transform(points, placed.begin(), [dc](POINT p) { return dc->toSurface(p); });
  gdi::StrokePath(*dc, placed);
  return true;
}

void LineDDA(POINT from, POINT to, const RECT& within, const std::function<void(POINT, int)>& visit) {
  const auto limited = [](POINT p) { return POINT{gdi::LimitCoordinate(p.x), gdi::LimitCoordinate(p.y)}; };
  // Steps count from `from` even where `within` cuts off the start, and `to` itself is not
  // visited.
  gdi::ThinLine(limited(from), limited(to)).walk(within, [&](POINT p, int64_t step) {
    visit(p, static_cast<int>(step));
  });
}

}  // namespace win16
