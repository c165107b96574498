// A place in a GC's dash list. Even dashes are drawn in the foreground; odd ones are the gaps.

#ifndef QUORIX_SERVER_MI_DASH_PATTERN_H
#define QUORIX_SERVER_MI_DASH_PATTERN_H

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

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_DASH_PATTERN_H
