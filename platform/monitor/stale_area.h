// The part of the screen that a viewer has yet to be sent, as rectangles that never overlap. Its size is bounded:
// when it grows too ragged it becomes one rectangle around the lot.

#ifndef QUORIX_PLATFORM_MONITOR_STALE_AREA_H
#define QUORIX_PLATFORM_MONITOR_STALE_AREA_H

#include <vector>

#include "platform/handles.h"

namespace win16 {

class StaleArea {
 public:
  void add(const RECT& area);
  bool touches(const RECT& area) const;
  // Removes and returns what lies inside `area`.
  std::vector<RECT> take(const RECT& area);

 private:
  void remove(const RECT& area);

  std::vector<RECT> pieces_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_MONITOR_STALE_AREA_H
