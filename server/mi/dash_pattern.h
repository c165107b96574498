// A place in a GC's dash list. Even dashes are drawn in the foreground; odd ones are the gaps.

#ifndef QUORIX_SERVER_MI_DASH_PATTERN_H
#define QUORIX_SERVER_MI_DASH_PATTERN_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "include/gc.h"

namespace quorix {

class DashCursor {
 public:
  // At the start of the list; the GC's dash offset is the caller's to apply.
  explicit DashCursor(const GCRec& gc) : dashes_(gc.dash) {}

  bool inGap() const { return index_ % 2 != 0; }
  int length() const { return dashes_[index_]; }
  int used() const { return used_; }
  int remaining() const { return length() - used_; }

  // To the start of the following dash.
  void next() {
    if (++index_ == dashes_.size()) index_ = 0;
    used_ = 0;
  }

  void setRemaining(int pixels) { used_ = length() - pixels; }

  void miStepDash(int64_t distance) {
    if (distance >= remaining()) {
      distance -= remaining();
      next();
      distance %= std::accumulate(dashes_.begin(), dashes_.end(), int64_t{0});
      for (; distance >= length(); next()) distance -= length();
    }
    used_ += static_cast<int>(distance);
  }

 private:
  Bytes dashes_;
  size_t index_ = 0;
  int used_ = 0;
};

// Where a path has come to in its dash pattern: the cursor, and how far past its whole place, under a pixel. The
// pattern is measured along the whole path, so the part of a pixel that one segment or arc leaves carries into the
// next.
struct DashPlace {
  explicit DashPlace(const GCRec& gc) : cursor(gc) {}

  // Whether the dash at the place has begun, rather than ending there.
  bool hasBegun() const { return cursor.used() != 0 || beyond != 0; }
  double remaining() const { return cursor.remaining() - beyond; }

  void next() {
    cursor.next();
    beyond = 0;
  }

  // To `reached` from the start of the dash at the place, or to the next dash where that is the end of this one.
  void reach(double reached) {
    const int whole = static_cast<int>(std::clamp<double>(std::floor(reached), 0, cursor.length()));
    beyond = whole < cursor.length() ? reached - whole : 0;
    cursor.setRemaining(cursor.length() - whole);
    if (cursor.remaining() == 0) cursor.next();
  }

  DashCursor cursor;
  double beyond = 0;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_DASH_PATTERN_H
