#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

bool ShowsDoubleDrawing(uint8_t function) {
  constexpr uint8_t kFunctions[] = {GXandReverse, GXxor, GXnor, GXequiv, GXinvert, GXorReverse, GXnand};
  return std::ranges::count(kFunctions, function) != 0;
}

// The caps of a very wide line's short dashes cover the same pixels thousands of times over.
bool HasPiledUpCaps(const GCRec& gc) {
  constexpr int kVeryWide = 256;
  return gc.lineStyle == LineOnOffDash && gc.capStyle >= CapRound && gc.lineWidth > kVeryWide;
}

bool NeedsGathering(const GCRec& gc, size_t pointCount) {
  return HasPiledUpCaps(gc) || ((pointCount >= 3 || gc.capStyle == CapRound) && ShowsDoubleDrawing(gc.alu));
}

}  // namespace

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
  if (pixel != gc_.fgPixel) {
    direct_.flush();
    foreground_.set(pixel);
  }
  return direct_;
}

void WidePen::finish() {
  direct_.flush();
  if (!bgGroup_.empty()) {
    foreground_.set(gc_.bgPixel);
    bgGroup_.fill(drawable_, gc_);
  }
  foreground_.restore();
  fgGroup_.fill(drawable_, gc_);
}

}  // namespace quorix
