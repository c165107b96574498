// Paths drawn with a wide pen, which has round ends and joins.

#include "platform/gdi/raster/active_rows.h"
#include "platform/gdi/raster/pens.h"

namespace win16::gdi {
namespace {

// One segment of a wide path: the disc at its start and the band along it.
struct Stretch {
  Stretch(FinePoint from, FinePoint to, int64_t radius)
      : top(static_cast<int>(CeilDiv(std::min(from.y, to.y) - radius, kSubpixels))),
        bottom(static_cast<int>(FloorDiv(std::max(from.y, to.y) + radius, kSubpixels) + 1)),
        disc{from, radius, radius},
        sides{HalfPlane(from, to - from, radius), HalfPlane(to, from - to, radius),
              HalfPlane(from, {from.y - to.y, to.x - from.x}), HalfPlane(to, {to.y - from.y, from.x - to.x})} {}

  // Empty for a segment without length, since no pixel is inside a side that has no direction.
  Run band(Run run, int y) const {
    for (const HalfPlane& side : sides) run = side.cut(run, y);
    return run;
  }

  int top, bottom;
  Oval disc;
  std::array<HalfPlane, 4> sides;
};

void PaintUnion(const Painter& painter, int y, std::vector<Run>& runs) {
  std::erase_if(runs, [](Run run) { return run.empty(); });
  std::ranges::sort(runs, {}, &Run::left);
  for (auto next = runs.cbegin(); next != runs.cend();) {
    Run joined = *next;
    for (; next != runs.cend() && next->left <= joined.right; ++next)
      joined.right = std::max(joined.right, next->right);
    painter.span(y, joined.left, joined.right);
  }
}

}  // namespace

void StrokeWide(DeviceContext& dc, std::span<const FinePoint> path) {
  const Painter painter(dc, Rop2Table(dc), dc.pen->color);
  const int64_t radius = dc.pen->width * kSubpixels / 2;
  std::vector<Stretch> stretches;
  stretches.reserve(path.size());
  for (size_t nth = 0; nth < path.size(); ++nth) {
    stretches.emplace_back(path[nth], path[std::min(nth + 1, path.size() - 1)], radius);
  }

  const Run visible{painter.limits().left, painter.limits().right};
  std::vector<Run> runs;
  SweepRows(stretches, painter.limits(), [&](int y, std::span<const Stretch* const> active) {
    runs.clear();
    for (const Stretch* stretch : active) {
      runs.push_back(stretch->disc.row(y));
      runs.push_back(stretch->band(visible, y));
      // A very wide pen often covers the row with its first stretch, and then the others add nothing.
      const auto coversRow = [visible](Run run) { return run.left <= visible.left && run.right >= visible.right; };
      if (std::any_of(runs.end() - 2, runs.end(), coversRow)) break;
    }
    PaintUnion(painter, y, runs);
  });
}

}  // namespace win16::gdi
