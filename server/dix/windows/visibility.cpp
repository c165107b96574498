#include "server/dix/windows/visibility.h"

#include "server/dix/events/delivery.h"
#include "server/dix/windows/screen_saver.h"

namespace quorix {

bool saveDoomedAreasEnabled = true;

bool PointInWindowIsVisible(const WindowRec& window, int x, int y) {
  return window.realized && miPointInRegion(window.borderClip, x, y);
}

RegionRec NotClippedByChildren(const WindowRec& window) {
  RegionRec region;
  if (window.parent || !ScreenSaverWindow()) miIntersect(region, window.borderClip, window.winSize);
  return region;
}

void SendVisibilityNotify(WindowRec& window) {
  DeliverEvent(window,
               wire::VisibilityEvent{.type = VisibilityNotify, .window = window.id, .state = window.visibility});
}

}  // namespace quorix
