#include "server/mi/spans/span_output.h"

#include <functional>
#include <utility>

#include "include/window.h"
#include "server/dix/graphics/gc.h"

namespace quorix {
namespace {

constexpr size_t kBatchSize = 200;
constexpr size_t kSpansBeforeMerging = 8192;

}  // namespace

BoxRec DrawableBounds(DrawableRec& drawable) {
  const BoxRec whole = ClampedBox(0, 0, drawable.width, drawable.height);
  const WindowRec* window = AsWindow(drawable);
  if (!window) return whole;
  const BoxRec shown = window->borderClip.extents;
  return Intersection(
      whole, ClampedBox(shown.x1 - window->x, shown.y1 - window->y, shown.x2 - window->x, shown.y2 - window->y));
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
  gc_.ops->PolyFillRect(drawable_, gc_, {&rectangle, 1});
}

void SpanBatch::flush() {
  if (!spans_.empty()) gc_.ops->FillSpans(drawable_, gc_, spans_);
  spans_.clear();
}

SpanGroup::SpanGroup(BoxRec bounds) : SpanSink(bounds, kSpansBeforeMerging) {}

void SpanGroup::merge() {
  std::ranges::sort(spans_, {}, [](const Span& span) { return int64_t{span.y} << 32 | span.x; });
  size_t kept = 0;
  for (const Span span : spans_) {
    Span* last = kept > 0 ? &spans_[kept - 1] : nullptr;
    if (last && last->y == span.y && span.x <= last->x + last->width) {
      last->width = std::max(last->width, span.x + span.width - last->x);
    } else {
      spans_[kept++] = span;
    }
  }
  spans_.resize(kept);
}

void SpanGroup::makeRoom() {
  merge();
  room_ = 2 * spans_.size() + kSpansBeforeMerging;
  const auto wholeRows = std::ranges::count(spans_, bounds().width(), &Span::width);
  full_ = wholeRows == bounds().height();
}

void SpanGroup::removePixel(int64_t x, int64_t y) {
  if (x < bounds().x1 || x >= bounds().x2 || y < bounds().y1 || y >= bounds().y2) return;
  const auto holdsPixel = [x, y](const Span& span) { return span.y == y && span.x <= x && x < span.x + span.width; };
  const auto rest = std::partition(spans_.begin(), spans_.end(), std::not_fn(holdsPixel));
  const std::vector<Span> cut(rest, spans_.end());
  spans_.erase(rest, spans_.end());
  for (const Span span : cut) {
    add(y, span.x, x);
    add(y, x + 1, span.x + span.width);
  }
  full_ = false;
}

void SpanGroup::absorb(SpanGroup& other) {
  spans_.insert(spans_.end(), other.spans_.begin(), other.spans_.end());
  other.spans_.clear();
  other.full_ = false;
}

void SpanGroup::fill(DrawableRec& drawable, GCRec& gc) {
  merge();
  if (!spans_.empty()) gc.ops->FillSpans(drawable, gc, spans_);
  spans_.clear();
  full_ = false;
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
