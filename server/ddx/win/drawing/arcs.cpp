#include "server/ddx/win/drawing/arcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

#include "server/ddx/win/drawing/fills.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/gdi_lists.h"
#include "server/ddx/win/drawing/lines.h"
#include "server/mi/arcs/arc_body.h"
#include "server/mi/drawing.h"
#include "server/mi/spans/geometry.h"

namespace quorix {
namespace {

using win16::POINT;

constexpr int kSineScale = 16384, kSineStep = 16;

// For an angle of up to a quarter turn.
int winFixedSine(int angle) {
  static const auto winSineTable = [] {
    std::array<int, kQuarterTurn / kSineStep + 2> table{};
    for (size_t step = 0; step < table.size(); ++step) {
      table[step] = static_cast<int>(
          kSineScale * std::sin(std::numbers::pi * 2 * kSineStep * static_cast<double>(step) / kFullTurn));
    }
    return table;
  }();
  const int below = winSineTable[angle / kSineStep], above = winSineTable[angle / kSineStep + 1];
  return below + (above - below) * (angle % kSineStep) / kSineStep;
}

int winSin64(int angle) {
  angle = NormalAngle(angle);
  const int inHalf = angle % kHalfTurn;
  return (angle == inHalf ? 1 : -1) * winFixedSine(std::min(inHalf, kHalfTurn - inHalf));
}

int winCos64(int angle) { return winSin64(kQuarterTurn - angle); }

// A point far out on the radial, so that rounding to whole pixels hardly turns it, however small the arc.
POINT RadialPoint(const wire::Arc& arc, int angle) {
  constexpr int64_t kMagnification = 16;
  const int64_t width = std::max<int>(arc.width, 1), height = std::max<int>(arc.height, 1),
                longer = std::max(width, height);
  return {arc.x + arc.width / 2 + static_cast<int>(winCos64(angle) * kMagnification * width / longer),
          arc.y + arc.height / 2 - static_cast<int>(winSin64(angle) * kMagnification * height / longer)};
}

// Positive when the radial through `to` lies counterclockwise of that through `from`.
int64_t Turn(const wire::Arc& arc, POINT from, POINT to) {
  const int64_t x = 2 * arc.x + arc.width, y = 2 * arc.y + arc.height;
  return (2 * from.y - y) * (2 * to.x - x) - (2 * from.x - x) * (2 * to.y - y);
}

win16::RECT BoxOf(const wire::Arc& arc) { return {arc.x, arc.y, arc.x + arc.width, arc.y + arc.height}; }

void winDrawArc(win16::HDC hdc, const wire::Arc& arc) {
  const int extent = std::abs(ExtentOf(arc));
  const int first = arc.angle2 < 0 ? arc.angle1 - extent : arc.angle1;
  const POINT start = RadialPoint(arc, first);
  POINT end = RadialPoint(arc, first + extent);
  // Radials that all but coincide must not turn nothing into a whole ellipse, or the other way round.
  if (extent < kQuarterTurn && Turn(arc, start, end) <= 0) return;
  if (extent > 3 * kQuarterTurn && Turn(arc, start, end) >= 0) end = start;
  win16::Arc(hdc, BoxOf(arc), start, end);
}

// The pixel that a thin arc with CapNotLast leaves out: of those on the near side of the radial through its end, the
// one nearest the end of the curve. A whole ellipse has no end.
std::optional<POINT> LastPixel(const GCRec& gc, const wire::Arc& arc) {
  if (gc.lineWidth != 0 || gc.capStyle != CapNotLast || std::abs(ExtentOf(arc)) == kFullTurn) return std::nullopt;
  const int end = arc.angle1 + ExtentOf(arc);
  const double angle = end * std::numbers::pi / kHalfTurn;
  const double x = arc.x + arc.width * 0.5 * (1 + std::cos(angle)),
               y = arc.y + arc.height * 0.5 * (1 - std::sin(angle));
  const POINT radial = RadialPoint(arc, end),
              nearest{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  std::optional<POINT> last;
  double closest = 2;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const POINT pixel{nearest.x + dx, nearest.y + dy};
      const int64_t turn = ExtentOf(arc) > 0 ? Turn(arc, pixel, radial) : Turn(arc, radial, pixel);
      if (const double distance = std::hypot(pixel.x - x, pixel.y - y); turn >= 0 && distance < closest) {
        last = pixel;
        closest = distance;
      }
    }
  }
  return last;
}

// `select` puts the pen and brush into the record. A thin arc at most a pixel across is that pixel.
template <class Select>
void winArcs(DrawableRec& drawable, const GCRec& gc, std::span<const wire::Arc> arcs, Select select) {
  winDCCache& record = winBeginDrawing(drawable, gc);
  select(record, gc);
  for (const wire::Arc& arc : arcs) {
    const std::optional<POINT> last = LastPixel(gc, arc);
    if (std::max(arc.width, arc.height) != 1 && last) {
      const win16::SavedDC saved(record.hdc());
      ExcludeClipRect(record.hdc(), {last->x, last->y, last->x + 1, last->y + 1});
      winDrawArc(record.hdc(), arc);
    } else if (std::max(arc.width, arc.height) != 1) {
      winDrawArc(record.hdc(), arc);
    } else if (arc.angle2 != 0) {
      PaintBoxes(record, gc, gc.fgPixel, std::array{PixelAt({arc.x, arc.y})});
      select(record, gc);
    }
  }
}

void SelectArcBrush(winDCCache& record, const GCRec& gc) {
  record.setFunction(gc.alu);
  SelectObject(record.hdc(), GetStockObject(win16::NULL_PEN));
  winSelectFillBrush(record, gc);
}

// The radials go to GDI as angles, so that a slice or chord owns the pixels whose centres it holds, however near its
// edges. An ellipse at most a pixel across holds no pixel's centre.
void winFillArcs(DrawableRec& drawable, const GCRec& gc, std::span<const wire::Arc> arcs) {
  winDCCache& record = winBeginDrawing(drawable, gc);
  SelectArcBrush(record, gc);
  const auto fill = gc.arcMode == ArcPieSlice ? win16::AnglePie : win16::AngleChord;
  constexpr double kPerDegree = 64;
  for (const wire::Arc& arc : arcs) {
    if (std::max(arc.width, arc.height) > 1)
      fill(record.hdc(), BoxOf(arc), arc.angle1 / kPerDegree, ExtentOf(arc) / kPerDegree);
  }
}

// The arcs that `byMi` picks go to the machine-independent code, the others to `gdi`. The list is only copied when
// it holds both kinds.
template <class Gdi>
void winSplitArcs(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs, bool (*byMi)(const wire::Arc&),
                  Gdi gdi) {
  if (std::ranges::none_of(arcs, byMi)) return gdi(arcs);
  std::vector<wire::Arc> picked, rest;
  std::ranges::partition_copy(arcs, std::back_inserter(picked), std::back_inserter(rest), byMi);
  if (!rest.empty()) gdi(std::span<const wire::Arc>(rest));
  miPolyArc(drawable, gc, picked);
}

}  // namespace

void winPolyArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  if (!HasPlanes(gc)) return;
  // A wide pen's ends are round whatever the cap style, so only thin solid arcs are drawn with one.
  const bool penServes = DisplayStateOf(gc).drawsWithPen() && gc.lineWidth == 0;
  if (!penServes) return miPolyArc(drawable, gc, arcs);
  // GDI's radial points would end a flat arc far from where its path ends.
  winSplitArcs(drawable, gc, arcs, IsFlat,
               [&](std::span<const wire::Arc> rest) { winArcs(drawable, gc, rest, winSelectLinePen); });
}

void winPolyFillArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  if (!HasPlanes(gc)) return;
  if (!DisplayStateOf(gc).fillsWithBrush()) return miPolyFillArc(drawable, gc, arcs);
  winFillArcs(drawable, gc, arcs);
}

}  // namespace quorix
