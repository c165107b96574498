/*
 * Keeps a GC's display state in step with its components and its drawable. Validation recomputes
 * the composite clip if needed, then remakes stale patterns, and last classifies fills and lines.
 * The drawing operations read those results at each call, so one operation table serves every GC
 * created here. Creation must come first, as it makes the state that the rest dereferences.
 */
#include "server/ddx/win/drawing/gc_state.h"

#include "server/ddx/win/drawing/arcs.h"
#include "server/ddx/win/drawing/copies.h"
#include "server/ddx/win/drawing/fills.h"
#include "server/ddx/win/drawing/images.h"
#include "server/ddx/win/drawing/lines.h"
#include "server/ddx/win/drawing/patterns.h"
#include "server/ddx/win/drawing/text.h"
#include "server/ddx/win/screen/screen.h"
#include "server/dix/windows/visibility.h"
#include "server/mi/drawing.h"

namespace quorix {
namespace {

// Shared by all GCs, so no two computed clips have the same id; 0 marks a GC whose clip was never
// computed.
uint64_t winClipSerial = 0;

void ComputeCompositeClip(GCRec& gc, DrawableRec& drawable) {
  winGCPrivRec& state = DisplayStateOf(gc);
  const WindowRec* window = AsWindow(drawable);
  state.clipChangeId = ++winClipSerial;
  // Borrowing avoids copying the region, but the pointer is valid only as long as the window is.
  state.borrowedClip = window && gc.subWindowMode == ClipByChildren ? &window->clipList : nullptr;
  if (!state.borrowedClip) {
    state.ownClip = window ? NotClippedByChildren(*window) : RegionRec(drawable.wholeBox());
  }
  if (!gc.clientClip) return;

  // A copy is moved, since the client's region stays relative to the clip origin. For a drawable
  // at x 100 and an origin of 5, a span of 0 to 10 lands on 105 to 115.
  RegionRec placed = *gc.clientClip;
  miTranslateRegion(placed, drawable.x + gc.clipOrg.x, drawable.y + gc.clipOrg.y);
  // The borrowed clip may be an operand here, so it is dropped only afterwards.
  miIntersect(state.ownClip, state.compositeClip(), placed);
  state.borrowedClip = nullptr;
}

void RefreshPatterns(GCRec& gc) {
  winGCPrivRec& state = DisplayStateOf(gc);
  if (gc.fillStyle == FillSolid) return;
  const Mask needed = gc.fillStyle == FillTiled ? GCTile : GCStipple;
  if (state.stalePatterns & needed & GCTile && gc.tile.pixmap) state.tilePattern = winMakePatternBrush(*gc.tile.pixmap);
  if (state.stalePatterns & needed & GCStipple && gc.stipple) {
    state.stipplePattern = winMakePatternBrush(*gc.stipple);
    state.stippleStrip = winMakeStippleStrip(*gc.stipple);
  }
  // Cleared even if no pattern could be made, so the attempt is not repeated until the component
  // changes. The other pattern's bit stays set for later.
  state.stalePatterns &= ~needed;
}

winFillKind winComputeFillKind(const GCRec& gc) {
  const winGCPrivRec& state = DisplayStateOf(gc);
  if (gc.fillStyle == FillTiled) {
    if (gc.tile.isPixel()) return winFillKind::TilePixel;
    return state.tilePattern ? winFillKind::TileBrush : winFillKind::TileBlt;
  }
  // A GC without a stipple has the protocol's default, which is all ones.
  if (gc.fillStyle == FillSolid || !gc.stipple) return winFillKind::Solid;
  // A pattern brush would paint the 0 bits too, which this style must leave alone.
  if (gc.fillStyle == FillStippled) return winFillKind::StippleBlt;
  if (gc.fgPixel == gc.bgPixel) return winFillKind::Solid;
  return state.stipplePattern ? winFillKind::OpaqueStippleBrush : winFillKind::OpaqueStippleBlt;
}

winLineKind winComputeLineKind(const GCRec& gc) {
  const bool plain = gc.fillStyle == FillSolid;
  // A dashed pen has dash lengths of its own, so every thin dash list is stepped pixel by pixel, whatever fills it.
  if (gc.lineStyle != LineSolid) return gc.lineWidth == 0 ? winLineKind::ThinDashes : winLineKind::WideDashes;
  if (gc.lineWidth == 0) return plain ? winLineKind::SolidPen : winLineKind::Thin;
  // To GDI a pen of width 1 is a thin one, whose pixels are not those of the protocol's width 1.
  const bool penFits = gc.lineWidth > 1 && gc.capStyle == CapRound && gc.joinStyle == JoinRound;
  return plain && penFits ? winLineKind::SolidPen : winLineKind::Wide;
}

void winValidateGC(GCRec& gc, Mask changes, DrawableRec& drawable) {
  winGCPrivRec& state = DisplayStateOf(gc);
  // The flag bit is masked off so that a pending change alone does not look like another drawable.
  // A drawable whose clip changes therefore needs a new serial number.
  if (changes & kClipComponents || drawable.serialNumber != (gc.serialNumber & ~GC_CHANGE_SERIAL_BIT)) {
    ComputeCompositeClip(gc, drawable);
  }
  // Bits accumulate, because a pattern may change while the fill style does not use it. The fill
  // kind depends on which brushes exist, so it must follow the refresh.
  state.stalePatterns |= changes & (GCTile | GCStipple);
  RefreshPatterns(gc);
  state.fillKind = winComputeFillKind(gc);
  state.lineKind = winComputeLineKind(gc);
}

constexpr GCFuncs winGCFuncs{.ValidateGC = winValidateGC};

constexpr GCOps winGCOps{
    .FillSpans = winFillSpans,
    .PutImage = winPutImage,
    .CopyArea = winCopyArea,
    .CopyPlane = winCopyPlane,
    .PolyPoint = winPolyPoint,
    .Polylines = winPolylines,
    .PolySegment = winPolySegment,
    .PolyRectangle = winPolyRectangle,
    .PolyArc = winPolyArc,
    .FillPolygon = winFillPolygon,
    .PolyFillRect = winPolyFillRect,
    .PolyFillArc = winPolyFillArc,
    .PolyText8 = winPolyText8,
    .PolyText16 = winPolyText16,
    .ImageText8 = winImageText8,
    .ImageText16 = winImageText16,
    .PushPixels = miPushPixels,
};

}  // namespace

bool HasPlanes(const GCRec& gc) { return (gc.planemask & winScreenMask) != 0; }

win16::RECT ClipBounds(const DrawableRec& drawable, const GCRec& gc) {
  return Moved(RectOf(DisplayStateOf(gc).compositeClip().extents), -drawable.x, -drawable.y);
}

void winCreateGC(GCRec& gc) {
  gc.funcs = &winGCFuncs;
  gc.ops = &winGCOps;
  gc.displayPrivate.emplace<winGCPrivRec>();
}

}  // namespace quorix
