// Where shapes send their spans. Everything is cut to the part of the drawable that can show it, which bounds the
// memory that a request takes and lets the shapes skip the rows outside.

#ifndef QUORIX_SERVER_MI_SPANS_SPAN_OUTPUT_H
#define QUORIX_SERVER_MI_SPANS_SPAN_OUTPUT_H

#include <algorithm>
#include <optional>
#include <vector>

#include "include/gc.h"
#include "server/mi/spans/pixel_set.h"

namespace quorix {

// In the drawable's coordinates.
BoxRec DrawableBounds(DrawableRec& drawable);

// Whether a pixel drawn twice with the function differs from one drawn once.
bool ShowsDoubleDrawing(uint8_t function);
// Whether a pixel drawn in one source and then in another with the function differs from one drawn in the second
// alone: whether the function reads what it draws over.
bool ShowsDrawingOver(uint8_t function);

class SpanSink {
 public:
  virtual ~SpanSink() = default;

  BoxRec bounds() const { return bounds_; }

  // Whether a box, right and bottom exclusive, reaches into the bounds.
  bool reaches(double x1, double y1, double x2, double y2) const {
    return !bounds_.empty() && x1 < bounds_.x2 && x2 > bounds_.x1 && y1 < bounds_.y2 && y2 > bounds_.y1;
  }

  // The pixels of row y from `left` up to but not including `right`.
  void add(int64_t y, int64_t left, int64_t right) {
    left = std::max<int64_t>(left, bounds_.x1);
    right = std::min<int64_t>(right, bounds_.x2);
    if (left >= right || y < bounds_.y1 || y >= bounds_.y2) return;
    spans_.push_back({static_cast<int>(left), static_cast<int>(y), static_cast<int>(right - left)});
    if (spans_.size() >= room_) makeRoom();
  }

  virtual void addBox(BoxRec box);

  // Keeps shapes to some of the rows for as long as the result lives.
  [[nodiscard]] ScopedValue<BoxRec> narrowToRows(int top, int bottom) {
    return ScopedValue(bounds_, Intersection(bounds_, ClampedBox(bounds_.x1, top, bounds_.x2, bottom)));
  }

 protected:
  SpanSink(BoxRec bounds, size_t room) : room_(room), bounds_(bounds) {}
  virtual void makeRoom() = 0;

  std::vector<Span> spans_;
  size_t room_;

 private:
  BoxRec bounds_;
};

// Draws spans as they come, in batches. The last batch waits for flush().
class SpanBatch final : public SpanSink {
 public:
  SpanBatch(DrawableRec& drawable, GCRec& gc);

  void addBox(BoxRec box) override;
  void flush();

 private:
  void makeRoom() override { flush(); }

  DrawableRec& drawable_;
  GCRec& gc_;
};

// Gathers the pieces of one shape, so that a pixel that several of them cover is drawn once. A few spans are kept as a
// list; many, or any that are asked about, as a set of pixels.
class SpanGroup final : public SpanSink {
 public:
  explicit SpanGroup(BoxRec bounds);

  bool empty() const { return spans_.empty() && !pixels_; }
  // A box round the pixels that it lacks: pieces outside change nothing. It may be out of date and so too large.
  BoxRec knownGaps() const { return gaps_; }
  bool full() const { return gaps_.empty(); }

  // Brings the known gaps up to date.
  BoxRec gaps();
  // Whether adding this span would change nothing, going by the pixels that it had when last asked for its gaps.
  bool holds(int y, int64_t left, int64_t right) const {
    left = std::max<int64_t>(left, gaps_.x1);
    right = std::min<int64_t>(right, gaps_.x2);
    if (left >= right || y < gaps_.y1 || y >= gaps_.y2) return true;
    return pixels_ && pixels_->holds({static_cast<int>(left), y, static_cast<int>(right - left)});
  }

  void removePixel(int64_t x, int64_t y);
  // Takes over the other group's pixels.
  void absorb(SpanGroup& other);
  // Leaves out every pixel that the other holds. Both have the same bounds.
  void leaveOut(SpanGroup& other);
  // Draws top to bottom and left to right, and leaves the group empty.
  void fill(DrawableRec& drawable, GCRec& gc);

 private:
  void makeRoom() override { gaps(); }
  void merge();
  void clear();

  const BoxRec whole_;  // The bounds when they are not narrowed.
  BoxRec gaps_;
  std::optional<PixelSet> pixels_;
};

// Changes a GC's foreground for part of a drawing.
class ForegroundSwitch {
 public:
  ForegroundSwitch(DrawableRec& drawable, GCRec& gc) : drawable_(drawable), gc_(gc), original_(gc.fgPixel) {}
  ~ForegroundSwitch() { change(original_); }
  ForegroundSwitch(const ForegroundSwitch&) = delete;
  ForegroundSwitch& operator=(const ForegroundSwitch&) = delete;

  Pixel original() const { return original_; }

  // Both leave the GC valid for the drawable.
  void set(Pixel pixel);
  void restore() { set(original_); }

 private:
  bool change(Pixel pixel);

  DrawableRec& drawable_;
  GCRec& gc_;
  Pixel original_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_SPANS_SPAN_OUTPUT_H
