#include "server/dix/windows/visibility.h"

#include "server/dix/events/delivery.h"
#include "server/dix/windows/screen_saver.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {

bool saveDoomedAreasEnabled = true;

namespace {

int realizedInputOnly = 0;

bool Holds(BoxRec box, DDXPointRec point) {
  return point.x >= box.x1 && point.x < box.x2 && point.y >= box.y1 && point.y < box.y2;
}

}  // namespace

bool PointInWindowIsVisible(const WindowRec& window, int x, int y) {
  return window.realized && miPointInRegion(window.borderClip, x, y);
}

WindowRec* ChildAt(const WindowRec& parent, DDXPointRec point) {
  // Where the root shows itself no child can be but one that is InputOnly, which spares a walk over thousands of
  // top-level windows.
  if (!parent.parent && !parent.valdata && realizedInputOnly == 0 &&
      miPointInRegion(parent.clipList, point.x, point.y)) {
    return nullptr;
  }
  if (!parent.childIndex) {
    for (WindowRec* child = parent.firstChild; child; child = child->nextSib) {
      if (child->mapped && Holds(child->borderBox(), point)) return child;
    }
    return nullptr;
  }
  WindowRec* top = nullptr;
  ForEachChildMeeting(parent, ClampedBox(point.x, point.y, point.x + 1, point.y + 1), [&](WindowRec& child) {
    if (child.mapped && (!top || IsAbove(child, *top))) top = &child;
  });
  return top;
}

void CountRealizedInputOnly(int change) { realizedInputOnly += change; }

RegionRec NotClippedByChildren(const WindowRec& window) {
  if (!window.parent && ScreenSaverWindow()) return {};
  return Intersection(window.borderClip, window.winSize);
}

void SendVisibilityNotify(WindowRec& window) {
  DeliverEvent(window,
               wire::VisibilityEvent{.type = VisibilityNotify, .window = window.id, .state = window.visibility});
}

}  // namespace quorix
