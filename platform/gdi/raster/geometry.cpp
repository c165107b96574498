#include "platform/gdi/raster/geometry.h"

#include <cmath>

namespace win16::gdi {
namespace {

using Wide = __int128;

struct Root {
  int64_t floor;
  bool exact;
};

Root SquareRoot(Wide value) {
  auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
  while (Wide{root} * root > value) --root;
  while (Wide{root + 1} * (root + 1) <= value) ++root;
  return {root, Wide{root} * root == value};
}

// The pixels of the run whose centres satisfy a * x + b * y + c >= 0.
template <typename Number>
Run Cut(Number a, Number b, Number c, Run run, int y) {
  if (run.empty()) return run;
  const Number rest = b * y + c;
  const auto within = [run](Number x) { return static_cast<int>(std::clamp<Number>(x, run.left, run.right)); };
  // The division truncates towards zero; these step to the floor and the ceiling.
  const auto floorDiv = [](Number n, Number d) { return n / d - (n % d < 0); };
  const auto ceilDiv = [](Number n, Number d) { return n / d + (n % d > 0); };
  if (a > 0) return {within(ceilDiv(-rest, a)), run.right};
  if (a < 0) return {run.left, within(floorDiv(rest, -a) + 1)};
  return rest >= 0 ? run : Run{};
}

}  // namespace

HalfPlane::HalfPlane(FinePoint origin, FinePoint direction, int64_t margin)
    : a_(direction.y * kSubpixels), b_(-direction.x * kSubpixels), c_(-Turn(direction, origin)) {
  const Wide lengthSquared = Wide{direction.x} * direction.x + Wide{direction.y} * direction.y;
  const Root shift = margin ? SquareRoot(lengthSquared * margin * margin) : Root{0, true};
  const bool ownsItsEdge = a_ > 0 || (a_ == 0 && b_ > 0);
  c_ += shift.floor - (shift.exact && !ownsItsEdge);
}

Run HalfPlane::cut(Run run, int y) const { return Cut(a_, b_, c_, run, y); }

FineHalfPlane::FineHalfPlane(FinePoint origin, FinePoint direction, int finerBits)
    : a_(Wide{direction.y} * (kSubpixels << finerBits)),
      b_(-Wide{direction.x} * (kSubpixels << finerBits)),
      c_(Wide{direction.x} * origin.y - Wide{direction.y} * origin.x) {
  // A centre on the line counts where the inside lies to its right, or below it where it is level.
  const bool ownsItsEdge = a_ > 0 || (a_ == 0 && b_ > 0);
  c_ -= !ownsItsEdge;
}

Run FineHalfPlane::cut(Run run, int y) const { return Cut(a_, b_, c_, run, y); }

Run Oval::row(int y) const {
  const int64_t down = y * kSubpixels - center.y;
  if (radiusX <= 0 || down < -radiusY || down >= radiusY) return {};
  const int64_t rest = radiusY * radiusY - down * down;
  Root reach = SquareRoot(radiusX == radiusY ? Wide{rest} : Wide{rest} * radiusX * radiusX);
  if (radiusX != radiusY) reach = {reach.floor / radiusY, reach.exact && reach.floor % radiusY == 0};
  // At the very top the edge is level, so its one point is inside.
  const bool leaveOutRightEnd = reach.exact && rest != 0;
  return {static_cast<int>(CeilDiv(center.x - reach.floor, kSubpixels)),
          static_cast<int>(FloorDiv(center.x + reach.floor - leaveOutRightEnd, kSubpixels) + 1)};
}

}  // namespace win16::gdi
