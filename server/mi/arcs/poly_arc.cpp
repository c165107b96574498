// PolyArc: picks the simplest way that can draw each arc.

#include "server/mi/arcs/arc_body.h"
#include "server/mi/arcs/arc_chains.h"
#include "server/mi/arcs/wide_ellipses.h"
#include "server/mi/drawing.h"

namespace quorix {
namespace {

// Each arc's pixels are drawn once, and where a pixel drawn twice shows, the pixels where arcs cross are drawn by each.
void DrawThinSolidArcs(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  SpanBatch bars(drawable, gc);
  SpanGroup curves(bars.bounds());
  for (const wire::Arc& arc : arcs) {
    if (IsFlat(arc)) {
      drawThinFlatArc(bars, arc);
    } else {
      drawArc(curves, arc, 1, curves.bounds());
      if (ShowsDoubleDrawing(gc.alu)) curves.fill(drawable, gc);
    }
  }
  bars.flush();
  curves.fill(drawable, gc);
}

// Answers the arcs from the first one that is not a whole ellipse.
std::span<const wire::Arc> DrawLeadingEllipses(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  SpanBatch out(drawable, gc);
  for (; !arcs.empty() && IsFullTurn(arcs.front()) && !IsFlat(arcs.front()); arcs = arcs.subspan(1)) {
    miFillWideEllipse(out, arcs.front(), gc.lineWidth);
  }
  out.flush();
  return arcs;
}

}  // namespace

void miPolyArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  // With CapNotLast each arc's last pixel is left out, which the chains see to.
  if (gc.lineStyle == LineSolid && gc.lineWidth == 0 && gc.capStyle != CapNotLast) {
    return DrawThinSolidArcs(drawable, gc, arcs);
  }
  // The rings are for wide lines. A thin whole ellipse, which has no end to leave out, goes to the chains as well.
  if (gc.lineStyle == LineSolid && gc.lineWidth != 0) arcs = DrawLeadingEllipses(drawable, gc, arcs);
  DrawArcChains(drawable, gc, arcs);
}

}  // namespace quorix
