/*
 * Moves the keyboard focus and tells the windows concerned with FocusOut and FocusIn events. Both
 * SetInputFocus, on a client's request, and RevertFocus, when the focus window goes away, pass
 * through MoveFocus. DoFocusEvents sorts the move by how the two ends are related and has a
 * FocusMove send the events. Windows around the pointer, found through sprite.win, may be told as
 * well.
 */
#include "server/dix/events/focus.h"

#include "include/screen.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/crossing.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/sprite.h"
#include "server/dix/lookups.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

// One move of the focus, told in the order that the protocol gives.
class FocusMove {
 public:
  explicit FocusMove(uint8_t mode) : mode_(mode) {}

  // Between two windows on one line of descent.
  void up(WindowRec& from, WindowRec& to) const {
    // With A > B > C and the focus going from C to A, C gets FocusOut with NotifyAncestor, B gets
    // it with NotifyVirtual, and A gets FocusIn with NotifyInferior.
    send(FocusOut, NotifyAncestor, from);
    outOf(from.parent, &to, NotifyVirtual);
    send(FocusIn, NotifyInferior, to);
    if (PointerInside(to) && !PointerInLineWith(from)) into(&to, sprite.win, NotifyPointer);
  }

  void down(WindowRec& from, WindowRec& to) const {
    if (PointerInside(from) && !IsParent(to, *sprite.win) && !IsParent(*sprite.win, to)) {
      outOf(sprite.win, &from, NotifyPointer);
    }
    // The reverse of up: from A to C in A > B > C, A gets FocusOut with NotifyInferior, then B and
    // C get FocusIn with NotifyVirtual and NotifyAncestor.
    send(FocusOut, NotifyInferior, from);
    into(&from, to.parent, NotifyVirtual);
    send(FocusIn, NotifyAncestor, to);
  }

  // The two halves of any other move. `common` is null unless both ends are windows.
  void leave(Focus from, const WindowRec* common) const {
    if (!from.window) {
      // A null ancestor lets the path run up to the root and include it.
      if (from.pointerRoot) outOf(sprite.win, nullptr, NotifyPointer);
      return send(FocusOut, DetailOf(from), RootWindow());
    }
    if (PointerInside(*from.window)) outOf(sprite.win, from.window, NotifyPointer);
    send(FocusOut, NotifyNonlinear, *from.window);
    // From X in A to Y in B, where A and B are siblings, A is told here and B in enter. Their
    // parent is the common ancestor and hears nothing. With a null common the root is told too.
    outOf(from.window->parent, common, NotifyNonlinearVirtual);
  }

  void enter(Focus to, const WindowRec* common) const {
    if (!to.window) {
      send(FocusIn, DetailOf(to), RootWindow());
      // The root too, as on the way out of PointerRoot.
      if (to.pointerRoot) into(nullptr, sprite.win, NotifyPointer);
      return;
    }
    into(common, to.window->parent, NotifyNonlinearVirtual);
    send(FocusIn, NotifyNonlinear, *to.window);
    if (PointerInside(*to.window)) into(to.window, sprite.win, NotifyPointer);
  }

 private:
  static uint8_t DetailOf(Focus focus) { return focus.pointerRoot ? NotifyPointerRoot : NotifyDetailNone; }
  static bool PointerInside(const WindowRec& window) { return IsParent(window, *sprite.win); }
  static bool PointerInLineWith(const WindowRec& window) {
    return sprite.win == &window || PointerInside(window) || IsParent(*sprite.win, window);
  }

  void send(uint8_t type, uint8_t detail, WindowRec& window) const {
    DeliverEvent(window, wire::FocusEvent{.type = type, .detail = detail, .window = window.id, .mode = mode_});
    // Each FocusIn is followed by the keys now down, since the window did not see them being
    // pressed.
    if (type == FocusIn) DeliverEvent(window, CurrentKeymapEvent());
  }

  // FocusOut to `window` and its ancestors below `ancestor`, innermost first.
  void outOf(WindowRec* window, const WindowRec* ancestor, uint8_t detail) const {
    // If `window` is itself `ancestor` there is nothing between them, so a move between parent and
    // child sends no virtual events.
    for (WindowRec* step : PathUp(window, ancestor)) send(FocusOut, detail, *step);
  }

  // FocusIn to the same windows, outermost first.
  void into(const WindowRec* ancestor, WindowRec* window, uint8_t detail) const {
    const std::vector<WindowRec*> path = PathUp(window, ancestor);
    for (auto step = path.rbegin(); step != path.rend(); ++step) send(FocusIn, detail, **step);
  }

  uint8_t mode_;
};

void MoveFocus(Focus to) {
  KeyboardDevice& keyboard = inputInfo.keyboard;
  // The events are worked out from the old focus, so it is replaced only afterwards.
  DoFocusEvents(keyboard.focus.win, to, keyboard.grab ? NotifyWhileGrabbed : NotifyNormal);
  keyboard.focus.win = to;
}

}  // namespace

void DoFocusEvents(Focus from, Focus to, uint8_t mode) {
  // Without a pointer window there is nothing to relate the move to. MoveFocus still stores the
  // new focus.
  if (from == to || !sprite.win) return;
  const FocusMove move(mode);
  const WindowRec* common = from.window && to.window ? &CommonAncestor(*from.window, *to.window) : nullptr;
  // When one end is an ancestor of the other, it is also their common ancestor. The ends differ
  // here, so at most one of these two tests holds.
  if (common && common == to.window) return move.up(*from.window, *to.window);
  if (common && common == from.window) return move.down(*from.window, *to.window);
  move.leave(from, common);
  move.enter(to, common);
}

int SetInputFocus(ClientRec& client, XID focusId, uint8_t revertTo, uint32_t clientTime) {
  // A change stamped with a time only as fresh as the last event would let a stale request undo it.
  RefreshCurrentTime();
  if (revertTo > RevertToParent) return client.fail(BadValue, revertTo);
  Focus to{.pointerRoot = focusId == PointerRoot};
  if (focusId != None && focusId != PointerRoot) {
    to.window = LookupWindow(focusId, client);
    if (!to.window) return BadWindow;
    if (!to.window->realized) return BadMatch;
  }

  FocusClassRec& focus = inputInfo.keyboard.focus;
  const TimeStamp time = ClientTimeToServerTime(clientTime);
  // Out-of-date requests are dropped without an error. After a change at 5000, a request stamped
  // 4900 is ignored and one stamped 5000 is accepted, while a time later than the server's own is
  // ignored as well.
  if (time > currentTime || time < focus.time) return Success;
  MoveFocus(to);
  focus.time = time;
  focus.revert = revertTo;
  // Not called for None or PointerRoot, which name no window.
  if (to.window) winSetFocusToWindow(*to.window);
  return Success;
}

void RevertFocus() {
  FocusClassRec& focus = inputInfo.keyboard.focus;
  // For RevertToParent the focus must be on a window other than the root, because its parent is
  // followed below. The time of the last focus change stays as it was in either case.
  if (focus.revert != RevertToParent) return MoveFocus({.pointerRoot = focus.revert == RevertToPointerRoot});
  WindowRec* ancestor = focus.win.window->parent;
  while (!ancestor->realized && ancestor->parent) ancestor = ancestor->parent;
  // This is the nearest realized ancestor, or the root if none is realized.
  MoveFocus({ancestor});
  // Reverting to a parent happens once: if that ancestor goes away too, the focus becomes None.
  focus.revert = RevertToNone;
}

}  // namespace quorix
