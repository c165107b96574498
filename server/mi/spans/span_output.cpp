/*
 * Collects the spans of shapes, cut to the drawable's visible bounds, and hands them to the GC's
 * fill operations. SpanBatch draws whenever 200 spans are waiting, while SpanGroup holds
 * everything back until fill(). A group lists its spans until there are 2048 or something needs
 * them as pixels, then moves them into a PixelSet; later spans are listed first and follow the
 * same way.
 */
#include "server/mi/spans/span_output.h"

#include <utility>

#include "include/window.h"
#include "server/dix/graphics/gc.h"

namespace quorix {
namespace {

constexpr size_t kBatchSize = 200;
constexpr size_t kMostListedSpans = 2048;

}  // namespace

BoxRec DrawableBounds(DrawableRec& drawable) {
  const BoxRec whole = drawable.wholeBox();
  const WindowRec* window = AsWindow(drawable);
  if (!window) return whole;
  // The border clip still includes what the children cover, which clipList leaves out. It is in
  // root coordinates, hence the shift below.
  const BoxRec shown = window->borderClip.extents;
  return Intersection(
      whole, ClampedBox(shown.x1 - window->x, shown.y1 - window->y, shown.x2 - window->x, shown.y2 - window->y));
}

bool ShowsDoubleDrawing(uint8_t function) {
  // Each of these inverts the destination for some source bit, so a second pass undoes the first:
  // with GXxor and a source bit of 1, 0 becomes 1 and then 0 again.
  constexpr uint8_t kFunctions[] = {GXandReverse, GXxor, GXnor, GXequiv, GXinvert, GXorReverse, GXnand};
  return std::ranges::count(kFunctions, function) != 0;
}

bool ShowsDrawingOver(uint8_t function) {
  constexpr uint8_t kFunctions[] = {GXclear, GXcopy, GXnoop, GXcopyInverted, GXset};
  return std::ranges::count(kFunctions, function) == 0;
}

void SpanSink::addBox(BoxRec box) {
  box = Intersection(box, bounds_);
  if (box.empty()) return;
  for (int y = box.y1; y < box.y2; ++y) add(y, box.x1, box.x2);
}

SpanBatch::SpanBatch(DrawableRec& drawable, GCRec& gc)
    : SpanSink(DrawableBounds(drawable), kBatchSize), drawable_(drawable), gc_(gc) {
  spans_.reserve(kBatchSize);
}

void SpanBatch::addBox(BoxRec box) {
  box = Intersection(box, bounds());
  if (box.empty()) return;
  const wire::Rectangle rectangle{box.x1, box.y1, Saturate<uint16_t>(box.width()), Saturate<uint16_t>(box.height())};
  // This draws at once, ahead of any spans still waiting in the batch.
  gc_.ops->PolyFillRect(drawable_, gc_, {&rectangle, 1});
}

void SpanBatch::flush() {
  if (!spans_.empty()) gc_.ops->FillSpans(drawable_, gc_, spans_);
  spans_.clear();
}

SpanGroup::SpanGroup(BoxRec bounds) : SpanSink(bounds, kMostListedSpans), whole_(bounds), gaps_(bounds) {}

void SpanGroup::merge() {
  std::ranges::sort(spans_, {}, [](const Span& span) { return int64_t{span.y} << 32 | span.x; });
  size_t kept = 0;
  for (const Span span : spans_) {
    Span* last = kept > 0 ? &spans_[kept - 1] : nullptr;
    if (last && last->y == span.y && span.x <= last->x + last->width) {
      // Touching spans join too: x 10 width 5 and x 15 width 3 become x 10 width 8. The maximum
      // keeps a span that lies inside the last one from shortening it.
      last->width = std::max(last->width, span.x + span.width - last->x);
    } else {
      spans_[kept++] = span;
    }
  }
  spans_.resize(kept);
}

BoxRec SpanGroup::gaps() {
  if (spans_.empty()) return gaps_;
  if (!pixels_) pixels_.emplace(whole_);
  for (const Span span : spans_) pixels_->add(span);
  spans_.clear();
  return gaps_ = pixels_->gaps();
}

void SpanGroup::removePixel(int64_t x, int64_t y) {
  if (empty() || x < whole_.x1 || x >= whole_.x2 || y < whole_.y1 || y >= whole_.y2) return;
  // As the group is not empty, pixels_ is sure to exist after this.
  gaps();
  pixels_->remove(static_cast<int>(x), static_cast<int>(y));
  // The pixel may lie outside the old gaps, so they widen to the whole box.
  gaps_ = whole_;
}

void SpanGroup::absorb(SpanGroup& other) {
  for (const Span span : other.spans_) add(span.y, span.x, span.x + span.width);
  if (other.pixels_) {
    if (pixels_) {
      pixels_->add(*other.pixels_);
    } else {
      pixels_ = std::move(other.pixels_);
    }
    gaps_ = pixels_->gaps();
  }
  // A moved-from optional still has a value, so without this the other group would not count as
  // empty.
  other.clear();
}

void SpanGroup::leaveOut(SpanGroup& other) {
  if (empty() || other.empty()) return;
  gaps();
  other.gaps();
  pixels_->remove(*other.pixels_);
  gaps_ = whole_;
}

void SpanGroup::fill(DrawableRec& drawable, GCRec& gc) {
  const auto draw = [&] {
    if (!spans_.empty()) gc.ops->FillSpans(drawable, gc, spans_);
    spans_.clear();
  };
  if (pixels_) {
    gaps();
    for (int y = whole_.y1; y < whole_.y2; ++y) {
      // Written to spans_ directly, because add() would send a full list back into the set through
      // makeRoom().
      pixels_->listRow(y, spans_);
      if (spans_.size() >= kMostListedSpans) draw();
    }
  } else {
    merge();
  }
  draw();
  clear();
}

void SpanGroup::clear() {
  spans_.clear();
  pixels_.reset();
  gaps_ = whole_;
}

bool ForegroundSwitch::change(Pixel pixel) {
  if (std::exchange(gc_.fgPixel, pixel) == pixel) return false;
  gc_.changed(GCForeground);
  return true;
}

void ForegroundSwitch::set(Pixel pixel) {
  if (change(pixel)) ValidateGC(drawable_, gc_);
}

}  // namespace quorix
