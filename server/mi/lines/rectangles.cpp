// Rectangle outlines and separate segments, by way of the GC's own Polylines and PolyFillRect.

#include <optional>
#include <vector>

#include "server/mi/drawing.h"
#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

// The separate paths of one request. Wide ones share a pen where they can, so that each skips what the others cover.
class Paths {
 public:
  Paths(DrawableRec& drawable, GCRec& gc) : drawable_(drawable), gc_(gc) {
    if (CanGatherPaths(gc)) pen_.emplace(drawable, gc, gc.lineWidth, 0);
  }

  void draw(std::span<const DDXPointRec> path) {
    // Without a shared pen each path is drawn at once, in order, by the GC's own Polylines.
    if (!pen_) return gc_.ops->Polylines(drawable_, gc_, CoordModeOrigin, path);
    if (!pen_->hasCoveredAll()) (gc_.lineStyle == LineSolid ? DrawSolidPath : DrawDashedPath)(*pen_, path);
  }

  void finish() {
    // Has to follow the last draw(), as the pen is shared by all the paths.
    if (pen_) pen_->finish();
  }

 private:
  DrawableRec& drawable_;
  GCRec& gc_;
  std::optional<WidePen> pen_;
};

void DrawAsPath(Paths& paths, const wire::Rectangle& rectangle) {
  const auto [x1, y1, x2, y2] =
      ClampedBox(rectangle.x, rectangle.y, rectangle.x + rectangle.width, rectangle.y + rectangle.height);
  // The first corner comes again at the end, which closes the path.
  const DDXPointRec corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  paths.draw(corners);
}

// The bars of a mitred outline, which share no pixel.
void AddBars(std::vector<wire::Rectangle>& bars, const wire::Rectangle& rectangle, int lineWidth) {
  const auto add = [&bars](int x, int y, int width, int height) {
    const BoxRec box = ClampedBox(x, y, x + width, y + height);
    // Side bars come out empty when the height equals the line width, and clamping can leave
    // nothing of a bar.
    if (box.empty()) return;
    bars.push_back({box.x1, box.y1, Saturate<uint16_t>(box.width()), Saturate<uint16_t>(box.height())});
  };
  const auto [x, y, width, height] = rectangle;
  const int left = x - (lineWidth >> 1);
  const int top = y - (lineWidth >> 1);
  if (height == 0) return add(x, top, width, lineWidth);
  if (width == 0) return add(left, y, lineWidth, height);
  // Opposite bars would overlap and leave no hole: with a line width of 5 and a height of 3, the
  // top bar ends on row y + 2 and the bottom one starts on y + 1. One box covers it all.
  if (height < lineWidth || width < lineWidth) return add(left, top, width + lineWidth, height + lineWidth);

  // The top and bottom bars take the corners and the side bars fit between them. A 20 by 10
  // rectangle at (10, 10) with a line width of 3 gets rows 9 to 11, 12 to 18 and 19 to 21. A
  // raster function such as GXxor would show any pixel drawn twice.
  add(left, top, width + lineWidth, lineWidth);
  add(left, top + lineWidth, lineWidth, height - lineWidth);
  add(left + width, top + lineWidth, lineWidth, height - lineWidth);
  add(left, top + height, width + lineWidth, lineWidth);
}

void DrawSegment(Paths& paths, const wire::Segment& segment) {
  const DDXPointRec ends[] = {{segment.x1, segment.y1}, {segment.x2, segment.y2}};
  paths.draw(ends);
}

}  // namespace

void miPolyRectangle(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles) {
  const bool mitredBars = gc.lineStyle == LineSolid && gc.joinStyle == JoinMiter && gc.lineWidth != 0;
  Paths paths(drawable, gc);
  std::vector<wire::Rectangle> bars;
  for (const wire::Rectangle& rectangle : rectangles) {
    if (!mitredBars) {
      DrawAsPath(paths, rectangle);
    } else if (rectangle.width == 0 && rectangle.height == 0) {
      // AddBars would make a bar of width 0 here and drop it, so a rectangle without extent goes
      // as a segment whose ends coincide.
      DrawSegment(paths, {rectangle.x, rectangle.y, rectangle.x, rectangle.y});
    } else {
      AddBars(bars, rectangle, gc.lineWidth);
    }
  }
  paths.finish();
  // The bars of all the rectangles go in one request, which is skipped when every rectangle went
  // as a path.
  if (!bars.empty()) gc.ops->PolyFillRect(drawable, gc, bars);
}

void miPolySegment(DrawableRec& drawable, GCRec& gc, std::span<const wire::Segment> segments) {
  Paths paths(drawable, gc);
  // Each segment is a path of its own, so two that meet are not joined.
  for (const wire::Segment& segment : segments) DrawSegment(paths, segment);
  paths.finish();
}

}  // namespace quorix
