// Solid lines of width 0.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "server/mi/drawing.h"
#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {
namespace {

// One coordinate's run from a segment's start to its end.
struct Axis {
  Axis(int from, int to) : start(from), sign(to < from ? -1 : 1), length(std::abs(to - from)) {}

  int64_t at(int64_t steps) const { return start + sign * steps; }

  // The steps, short of the end, that stay from `low` up to but not including `high`.
  std::pair<int, int> stepsWithin(int low, int high) const {
    const int first = sign > 0 ? low - start : start - high + 1;
    return {std::max(first, 0), std::min(first + high - low, length)};
  }

  int start, sign, length;
};

// Leaves out the end point, with which the next segment starts.
void DrawSegment(SpanSink& out, DDXPointRec from, DDXPointRec to) {
  const Axis x(from.x, to.x), y(from.y, to.y);
  // A line that passes midway between two pixels takes the farther one only when it runs rightward, so that it covers
  // the same pixels either way.
  const int tieBias = to.x > from.x ? 0 : 1;
  const auto across = [tieBias](const Axis& major, const Axis& minor, int64_t step) {
    return minor.at((2 * minor.length * step + major.length - tieBias) / (2 * major.length));
  };

  if (y.length >= x.length) {
    const auto [first, end] = y.stepsWithin(out.bounds().y1, out.bounds().y2);
    for (int step = first; step < end; ++step) {
      const int64_t column = across(y, x, step);
      out.add(y.at(step), column, column + 1);
    }
    return;
  }
  const auto [first, end] = x.stepsWithin(out.bounds().x1, out.bounds().x2);
  for (int step = first; step < end;) {
    const int64_t row = across(x, y, step);
    const int64_t runStart = x.at(step);
    while (step < end && across(x, y, step) == row) ++step;
    const int64_t runEnd = x.at(step - 1);
    out.add(row, std::min(runStart, runEnd), std::max(runStart, runEnd) + 1);
  }
}

}  // namespace

void miZeroLine(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  if (points.size() < 2) return;
  const std::vector<DDXPointRec> path = AbsolutePoints(mode, points);
  SpanBatch out(drawable, gc);
  for (size_t i = 1; i < path.size(); ++i) DrawSegment(out, path[i - 1], path[i]);

  const DDXPointRec last = path.back();
  const bool closed = path.size() > 2 && SamePoint(path.front(), last);
  if (gc.capStyle != CapNotLast && !closed) out.add(last.y, last.x, last.x + 1);
  out.flush();
}

}  // namespace quorix
