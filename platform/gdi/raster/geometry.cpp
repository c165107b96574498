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

}  // namespace

HalfPlane::HalfPlane(FinePoint origin, FinePoint direction, int64_t margin)
    : a_(direction.y * kSubpixels), b_(-direction.x * kSubpixels), c_(-Turn(direction, origin)) {
  const Wide lengthSquared = Wide{direction.x} * direction.x + Wide{direction.y} * direction.y;
  const Root shift = margin ? SquareRoot(lengthSquared * margin * margin) : Root{0, true};
  const bool ownsItsEdge = a_ > 0 || (a_ == 0 && b_ > 0);
  c_ += shift.floor - (shift.exact && !ownsItsEdge);
}

HalfPlane HalfPlane::Finer(FinePoint origin, FinePoint direction, int finerBits) {
  HalfPlane plane(origin, direction);
  plane.a_ *= int64_t{1} << finerBits;
  plane.b_ *= int64_t{1} << finerBits;
  return plane;
}

Run HalfPlane::cut(Run run, int y) const {
  if (run.empty()) return run;
  const int64_t rest = b_ * y + c_;
  const auto within = [run](int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, run.left, run.right)); };
  if (a_ > 0) return {within(CeilDiv(-rest, a_)), run.right};
  if (a_ < 0) return {run.left, within(FloorDiv(rest, -a_) + 1)};
  return rest >= 0 ? run : Run{};
}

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
