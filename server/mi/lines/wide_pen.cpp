#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

bool ShowsDoubleDrawing(uint8_t function) {
  constexpr uint8_t kFunctions[] = {GXandReverse, GXxor, GXnor, GXequiv, GXinvert, GXorReverse, GXnand};
  return std::ranges::count(kFunctions, function) != 0;
}

}  // namespace

WidePen::WidePen(DrawableRec& drawable, GCRec& gc, int lineWidth, size_t pointCount)
    : drawable_(drawable),
      gc_(gc),
      width_(lineWidth),
      gathering_((pointCount >= 3 || gc.capStyle == CapRound) && ShowsDoubleDrawing(gc.alu)),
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
