// Polygons and rectangles, filled with the brush and outlined with the pen.

#include "platform/gdi/raster/active_rows.h"
#include "platform/gdi/raster/pens.h"

namespace win16 {
namespace gdi {
namespace {

// Stored from top to bottom, with `winding` keeping the way it was drawn: 1 down, -1 up. `bottom`
// must exceed `top`, as crossing() divides by the difference, so FillOutline leaves out level
// edges.
struct Edge {
  Edge(POINT upper, POINT lower, int turn)
      : top(upper.y), bottom(lower.y), x(upper.x), run(lower.x - upper.x), winding(turn) {}

  // The first pixel of row `y` that is not left of the edge.
  int crossing(int y) const { return x + static_cast<int>(CeilDiv(int64_t{run} * (y - top), bottom - top)); }

  int top, bottom, x, run, winding;
};

struct Crossing {
  int x, winding;
};

// `outline` ends where it starts.
void FillOutline(DeviceContext& dc, std::span<const POINT> outline) {
  std::vector<Edge> edges;
  edges.reserve(outline.size());
  for (size_t nth = 1; nth < outline.size(); ++nth) {
    const POINT from = outline[nth - 1], to = outline[nth];
    if (from.y < to.y) edges.emplace_back(from, to, 1);
    if (from.y > to.y) edges.emplace_back(to, from, -1);
  }

  const Painter painter(dc, Rop2Table(dc));
  // Each edge counts 1 or -1, so the lowest bit of the sum is the parity of the crossings, even
  // below zero.
  const int insideBits = dc.polyFillMode == WINDING ? ~0 : 1;
  std::vector<Crossing> crossings;
  SweepRows(edges, painter.limits(), [&](int y, std::span<const Edge* const> active) {
    crossings.clear();
    for (const Edge* edge : active) crossings.push_back({edge->crossing(y), edge->winding});
    std::ranges::sort(crossings, {}, &Crossing::x);
    int winding = 0, left = 0;
    // With windings 1, 1, -1, -1 at x 2, 4, 6, 9, WINDING paints 2 up to 9, the other mode 2 up to
    // 4 and 6 up to 9. Crossings at the same x may come in any order, as the spans between them
    // are empty.
    for (const Crossing& crossing : crossings) {
      if (!(winding & insideBits)) left = crossing.x;
      winding += crossing.winding;
      if (!(winding & insideBits)) painter.span(y, left, crossing.x);
    }
  });
}

}  // namespace
}  // namespace gdi

bool Polygon(HDC hdc, std::span<const POINT> points) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc || points.size() < 2) return false;
  std::vector<POINT> outline(points.size() + 1);
  std::ranges::transform(points, outline.begin(), [dc](POINT p) { return dc->toSurface(p); });
  // A thin pen leaves out a path's last point, so closing the outline makes each corner the start
  // of just one line.
  outline.back() = outline.front();
  if (dc->brush->kind != gdi::Brush::Kind::Null) gdi::FillOutline(*dc, outline);
  gdi::StrokePath(*dc, outline);
  return true;
}

bool Rectangle(HDC hdc, const RECT& box) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc) return false;
  const RECT outer = dc->toSurface(box);
  if (outer.empty()) return true;
  const int left = outer.left, top = outer.top, right = outer.right - 1, bottom = outer.bottom - 1;
  // For a box from 0 to 10 a thin pen takes 0 and 9 and the brush 1 to 8, so they share no pixel.
  // Without a pen the brush gets 0 to 8, and the last row and column stay unpainted.
  const int border = dc->pen->style == PS_NULL ? 0 : 1;
  if (dc->brush->kind != gdi::Brush::Kind::Null) {
    gdi::Painter(*dc, gdi::Rop2Table(*dc)).fill({left + border, top + border, right, bottom});
  }
  gdi::StrokePath(*dc, std::array<POINT, 5>{{{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}});
  return true;
}

}  // namespace win16
