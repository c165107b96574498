// Where shapes send their spans. Everything is cut to the part of the drawable that can show it, which bounds the
// memory that a request takes and lets the shapes skip the rows outside.

#ifndef QUORIX_SERVER_MI_SPANS_SPAN_OUTPUT_H
#define QUORIX_SERVER_MI_SPANS_SPAN_OUTPUT_H

#include <algorithm>
#include <vector>

#include "include/gc.h"

namespace quorix {

// In the drawable's coordinates.
BoxRec DrawableBounds(DrawableRec& drawable);

class SpanSink {
 public:
  virtual ~SpanSink() = default;

  BoxRec bounds() const { return bounds_; }

  // Whether a box, right and bottom exclusive, reaches into the bounds.
  bool reaches(double x1, double y1, double x2, double y2) const {
    return !bounds_.empty() && x1 < bounds_.x2 && x2 > bounds_.x1 && y1 < bounds_.y2 && y2 > bounds_.y1;
  }

  bool reachesDisc(double x, double y, double radius) const {
    const double dx = std::max({bounds_.x1 - x, x - bounds_.x2, 0.0});
    const double dy = std::max({bounds_.y1 - y, y - bounds_.y2, 0.0});
    return !bounds_.empty() && dx * dx + dy * dy <= (radius + 1) * (radius + 1);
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

// Gathers the pieces of one shape, so that a pixel that several of them cover is drawn once.
class SpanGroup final : public SpanSink {
 public:
  explicit SpanGroup(BoxRec bounds);

  bool empty() const { return spans_.empty(); }
  // Whether it is known to hold every pixel within its bounds, so that further pieces change nothing.
  bool full() const { return full_; }

  void removePixel(int64_t x, int64_t y);
  // Takes over the other group's pixels.
  void absorb(SpanGroup& other);
  // Draws top to bottom and left to right, and leaves the group empty.
  void fill(DrawableRec& drawable, GCRec& gc);

 private:
  void makeRoom() override;
  void merge();

  bool full_ = false;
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
