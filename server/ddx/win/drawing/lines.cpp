#include "server/ddx/win/drawing/lines.h"

#include <cstdlib>

#include "server/ddx/win/drawing/fills.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/gdi_lists.h"
#include "server/ddx/win/drawing/raster_ops.h"
#include "server/mi/drawing.h"

namespace quorix {
namespace {

using win16::POINT;
using win16::RECT;

// GDI leaves out a thin path's last point, so one more step is added where the protocol wants it drawn.
void AddLastPoint(const GCRec& gc, std::vector<POINT>& path) {
  if (gc.lineWidth > 0 || gc.capStyle == CapNotLast || path.size() < 2) return;
  if (path.size() == 2 || path.back() != path.front()) path.push_back({path.back().x + 1, path.back().y});
}

// Takes in a pixel next to the box in its row or its column, so that a dash is a few boxes and not one a pixel.
bool Extend(RECT& box, POINT at) {
  const bool inRow = box.top == at.y && box.bottom == at.y + 1;
  const bool inColumn = box.left == at.x && box.right == at.x + 1;
  if (inRow && box.right == at.x) {
    ++box.right;
  } else if (inRow && box.left == at.x + 1) {
    --box.left;
  } else if (inColumn && box.bottom == at.y) {
    ++box.bottom;
  } else if (inColumn && box.top == at.y + 1) {
    --box.top;
  } else {
    return false;
  }
  return true;
}

void AddPixel(std::vector<RECT>& boxes, POINT at) {
  if (boxes.empty() || !Extend(boxes.back(), at)) boxes.push_back(PixelAt(at));
}

// Draws thin paths with the GC's own dash lengths, in its fill. Each path starts at the dash offset.
class DashedPaths {
 public:
  DashedPaths(winDCCache& record, const DrawableRec& drawable, const GCRec& gc)
      : record_(record), drawable_(drawable), gc_(gc), limits_(ClipBounds(drawable, gc)) {
    // A list of odd length comes round with its dashes and gaps exchanged.
    const size_t count = gc.dash.size() % 2 ? 2 * gc.dash.size() : gc.dash.size();
    int64_t end = 0;
    for (size_t nth = 0; nth < count; ++nth) dashEnds_.push_back(end += gc.dash[nth % gc.dash.size()]);
  }

  void draw(std::span<const POINT> path) {
    int64_t position = gc_.dashOffset;
    for (size_t nth = 1; nth < path.size(); ++nth) {
      const POINT from = path[nth - 1], to = path[nth];
      LineDDA(from, to, limits_, [&](POINT at, int step) { AddPixel(isOn(position + step) ? dashes_ : gaps_, at); });
      position += std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
      paint(gc_.fgPixel, dashes_);
      if (gc_.lineStyle == LineDoubleDash) paint(gc_.bgPixel, gaps_);
      dashes_.clear();
      gaps_.clear();
    }
  }

 private:
  // A tile, or an opaque stipple, fills the odd dashes of a double-dashed line as it fills the even ones.
  void paint(Pixel ink, std::span<const RECT> boxes) {
    if (gc_.fillStyle == FillSolid) return PaintBoxes(record_, gc_, ink, boxes);
    if (!boxes.empty()) FillBoxes(record_, drawable_, gc_, boxes, ink);
  }

  bool isOn(int64_t position) const {
    return (std::ranges::upper_bound(dashEnds_, position % dashEnds_.back()) - dashEnds_.begin()) % 2 == 0;
  }

  winDCCache& record_;
  const DrawableRec& drawable_;
  const GCRec& gc_;
  RECT limits_;
  std::vector<int64_t> dashEnds_;
  std::vector<RECT> dashes_, gaps_;
};

bool DrawsPaths(const GCRec& gc) {
  return DisplayStateOf(gc).drawsWithPen() || DisplayStateOf(gc).lineKind == winLineKind::ThinDashes;
}

// Draws the paths of one request, for a GC that DrawsPaths.
class PathDrawer {
 public:
  PathDrawer(DrawableRec& drawable, const GCRec& gc) : record_(winBeginDrawing(drawable, gc)), gc_(gc) {
    if (DisplayStateOf(gc).drawsWithPen()) {
      winSelectLinePen(record_, gc);
    } else {
      dashed_.emplace(record_, drawable, gc);
    }
  }

  void draw(std::vector<POINT>& path) {
    AddLastPoint(gc_, path);
    if (dashed_) {
      dashed_->draw(path);
    } else {
      Polyline(record_.hdc(), path);
    }
  }

  void draw(std::initializer_list<POINT> points) { draw(EmptyList<POINT>() = points); }

 private:
  winDCCache& record_;
  const GCRec& gc_;
  std::optional<DashedPaths> dashed_;
};

}  // namespace

void winSelectLinePen(winDCCache& record, const GCRec& gc) {
  record.setFunction(gc.alu);
  record.setPen(win16::PS_SOLID, gc.lineWidth, gc.fgPixel);
}

void PaintBoxes(winDCCache& record, const GCRec& gc, Pixel pixel, std::span<const RECT> boxes) {
  if (boxes.empty()) return;
  record.setSolidBrush(pixel);
  PolyPatBlt(record.hdc(), boxes, winPatBltRop(gc.alu));
}

void winPolyPoint(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  if (!HasPlanes(gc)) return;
  const auto& pixels = ListOf<RECT, POINT>(AbsolutePointList(mode, points), PixelAt);
  PaintBoxes(winBeginDrawing(drawable, gc), gc, gc.fgPixel, pixels);
}

void winPolylines(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  switch (DisplayStateOf(gc).lineKind) {
    case winLineKind::Thin:
      return miZeroLine(drawable, gc, mode, points);
    case winLineKind::Wide:
      return miWideLine(drawable, gc, mode, points);
    case winLineKind::WideDashes:
      return miWideDash(drawable, gc, mode, points);
    default:
      if (HasPlanes(gc)) PathDrawer(drawable, gc).draw(AbsolutePointList(mode, points));
  }
}

void winPolySegment(DrawableRec& drawable, GCRec& gc, std::span<const wire::Segment> segments) {
  if (!DrawsPaths(gc)) return miPolySegment(drawable, gc, segments);
  if (!HasPlanes(gc)) return;
  PathDrawer drawer(drawable, gc);
  for (const wire::Segment& segment : segments) drawer.draw({{segment.x1, segment.y1}, {segment.x2, segment.y2}});
}

void winPolyRectangle(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles) {
  if (!DrawsPaths(gc)) return miPolyRectangle(drawable, gc, rectangles);
  if (!HasPlanes(gc)) return;
  PathDrawer drawer(drawable, gc);
  for (const wire::Rectangle& r : rectangles) {
    const int right = r.x + r.width, bottom = r.y + r.height;
    drawer.draw({{r.x, r.y}, {right, r.y}, {right, bottom}, {r.x, bottom}, {r.x, r.y}});
  }
}

}  // namespace quorix
