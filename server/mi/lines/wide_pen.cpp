#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

constexpr int kWide = 16;
constexpr int kWiderThanAnyGap = 256;

// A double dash whose odd dashes are drawn apart from the even ones.
bool HasTwoInks(const GCRec& gc) { return gc.lineStyle == LineDoubleDash && !DashesLookSolid(gc); }

// Where a pixel drawn twice shows, and where a double dash's two kinds shows one drawn over the other, the pieces that
// may overlap are gathered, so that each pixel is drawn once.
bool NeedsGathering(const GCRec& gc, size_t pointCount) {
  const bool overlapsShow = ShowsDoubleDrawing(gc.alu) || (HasTwoInks(gc) && ShowsDrawingOver(gc.alu));
  if (!overlapsShow) return CanGatherPaths(gc);
  return pointCount >= 3 || gc.capStyle == CapRound || (HasPiledUpCaps(gc) && gc.lineWidth > kWiderThanAnyGap);
}

}  // namespace

bool CanGatherPaths(const GCRec& gc) {
  if (gc.lineStyle == LineDoubleDash || ShowsDoubleDrawing(gc.alu)) return false;
  return gc.lineWidth > (gc.lineStyle == LineSolid ? kWiderThanAnyGap : kWide);
}

bool DashesLookSolid(const GCRec& gc) {
  return gc.lineStyle == LineDoubleDash && (gc.fillStyle == FillTiled || gc.fillStyle == FillOpaqueStippled);
}

bool HasPiledUpCaps(const GCRec& gc) {
  return gc.lineStyle == LineOnOffDash && gc.capStyle >= CapRound && gc.lineWidth > kWide;
}

WidePen::WidePen(DrawableRec& drawable, GCRec& gc, int lineWidth, size_t pointCount)
    : drawable_(drawable),
      gc_(gc),
      width_(lineWidth),
      gathering_(NeedsGathering(gc, pointCount)),
      foreground_(drawable, gc),
      direct_(drawable, gc),
      fgGroup_(direct_.bounds()),
      bgGroup_(direct_.bounds()) {}

SpanSink& WidePen::in(Ink ink) {
  const Pixel pixel = ink == Ink::Foreground ? foreground_.original() : gc_.bgPixel;
  if (gathering_) return pixel == foreground_.original() ? fgGroup_ : bgGroup_;
  // The even dashes of a double dash go last, so that they take the pixels that dashes of both kinds reach, as they
  // do where the pieces are gathered.
  if (ink == Ink::Foreground && HasTwoInks(gc_) && pixel != gc_.bgPixel) return fgGroup_;
  if (pixel != gc_.fgPixel) {
    direct_.flush();
    foreground_.set(pixel);
  }
  return direct_;
}

void WidePen::finish() {
  direct_.flush();
  // The line is one shape, whose pixels are drawn once: where dashes of both kinds reach, in the foreground.
  if (ShowsDrawingOver(gc_.alu)) bgGroup_.leaveOut(fgGroup_);
  if (!bgGroup_.empty()) {
    foreground_.set(gc_.bgPixel);
    bgGroup_.fill(drawable_, gc_);
  }
  foreground_.restore();
  fgGroup_.fill(drawable_, gc_);
}

}  // namespace quorix
