/*
 * Walks a key, button or motion event up the window tree until a client takes it. Button and
 * motion events start at the pointer's window and can climb to the root. Keys also obey the focus
 * in inputInfo, which bounds the climb or receives the key directly. Every window tried gets a
 * copy of the event rewritten for it before the selection masks decide.
 */
#include "server/dix/events/device_delivery.h"

#include "include/screen.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/event_masks.h"

namespace quorix {
namespace {

int DeliverToWindow(WindowRec& window, wire::DeviceEvent event, XID child, const GrabRec* grab) {
  FixUpEventFromWindow(event, window, child);
  const xEvent completed = MakeEvent(event);
  return DeliverEventsToWindow(window, {&completed, 1}, FilterOf(event.type), grab);
}

void DeliverFocusedEvent(const wire::DeviceEvent& event, WindowRec& window) {
  const Focus focus = inputInfo.keyboard.focus.win;
  if (focus.none()) return;
  const bool inside = focus.pointerRoot || focus.window == &window || IsParent(*focus.window, window);
  if (inside && DeliverDeviceEvents(window, event, nullptr, focus.window) > 0) return;
  // Reached when the pointer is outside the focus window or when nobody on the walk took the key,
  // so no key is delivered twice.
  if (focus.window) DeliverToWindow(*focus.window, event, None, nullptr);
}

}  // namespace

void FixUpEventFromWindow(wire::DeviceEvent& event, const WindowRec& window, XID child) {
  event.root = RootWindow().id;
  event.event = window.id;
  event.child = child;
  event.eventX = static_cast<int16_t>(event.rootX - window.x);
  event.eventY = static_cast<int16_t>(event.rootY - window.y);
  event.sameScreen = true;
  // Overwritten at each window tried, so it ends up with the child reported to the last one.
  if (event.type == ButtonPress) inputInfo.pointer.pressedChild = child;
}

int DeliverDeviceEvents(WindowRec& start, wire::DeviceEvent event, const GrabRec* grab, const WindowRec* stopAt) {
  const Mask filter = FilterOf(event.type);
  // deliverableEvents already includes what ancestors may take, which spares a hopeless walk.
  if (!(filter & start.deliverableEvents)) return 0;
  XID child = None;
  // With root > A > B and only A selecting, B is tried with child None, then A with child B.
  for (WindowRec* window = &start; window; window = window->parent) {
    const int deliveries = DeliverToWindow(*window, event, child, grab);
    if (deliveries > 0) return deliveries;
    if (deliveries < 0 || window == stopAt || (window->dontPropagateMask & filter)) break;
    child = window->id;
  }
  return 0;
}

void DeliverUngrabbedEvent(const wire::DeviceEvent& event, WindowRec& window) {
  if (IsKeyboard(DeviceOf(event))) {
    DeliverFocusedEvent(event, window);
  } else {
    DeliverDeviceEvents(window, event, nullptr, nullptr);
  }
}

void MaybeStopHint(const ClientRec& client) {
  PointerDevice& pointer = inputInfo.pointer;
  if (!pointer.motionHintWindow || (pointer.grab && !pointer.grabbedBy(client.index))) return;
  // Under a grab without ownerEvents only the grab's own mask counts, not the client's selection
  // on the window.
  Mask mask = pointer.grab ? pointer.grab->eventMask : NoEventMask;
  if (!pointer.grab || pointer.grab->ownerEvents) mask |= EventMaskForClient(*pointer.motionHintWindow, client);
  if (mask & PointerMotionHintMask) pointer.motionHintWindow = nullptr;
}

}  // namespace quorix
