/*
 * Tells clients that the pointer has passed from one window to another, whether by moving or
 * through a grab. Both windows are followed up to their deepest common ancestor; leaves are then
 * reported outwards and enters inwards, and the ancestor hears nothing unless it is one of the two
 * ends. The pointer grab in force at the time of the call decides who may receive them.
 */
#include "server/dix/events/crossing.h"

#include <algorithm>

#include "server/dix/clients.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/device_delivery.h"
#include "server/dix/events/event_masks.h"
#include "server/dix/events/sprite.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

constexpr uint8_t kFocusFlag = 1, kSameScreenFlag = 2;

// Under a grab only the grabbing client counts. Without owner-events the mask is empty for every
// window but the grab window.
Mask CrossingMask(const WindowRec& window) {
  const std::optional<GrabRec>& grab = inputInfo.pointer.grab;
  if (!grab) return window.allEventMasks();
  const Mask own = grab->ownerEvents ? EventMaskForClient(window, *ClientOf(grab->resource)) : NoEventMask;
  return own | (grab->window == &window ? grab->eventMask : NoEventMask);
}

void Report(WindowRec& window, const xEvent& event, Mask mask) {
  const std::optional<GrabRec>& grab = inputInfo.pointer.grab;
  if (grab) {
    TryClientEvents(ClientOf(grab->resource), {&event, 1}, mask, FilterOf(event.type), &*grab);
  } else {
    DeliverEventsToWindow(window, {&event, 1}, FilterOf(event.type));
  }
}

bool HasFocus(const WindowRec& window) {
  const Focus focus = inputInfo.keyboard.focus.win;
  return focus.pointerRoot || (focus.window && (focus.window == &window || IsParent(*focus.window, window)));
}

void EnterLeaveEvent(uint8_t type, uint8_t mode, uint8_t detail, WindowRec& window, XID child) {
  WindowRec*& hinted = inputInfo.pointer.motionHintWindow;
  // A move into an inferior keeps the hint, as the pointer is still within the window. Other
  // crossings clear it, so that the next motion there can send a hint again.
  if (hinted == &window && detail != NotifyInferior) hinted = nullptr;

  const Mask mask = CrossingMask(window);
  if (mask & FilterOf(type)) {
    wire::DeviceEvent common{.type = type,
                             .detail = detail,
                             .time = currentTime.milliseconds,
                             .rootX = sprite.hot.x,
                             .rootY = sprite.hot.y,
                             .state = InputState()};
    FixUpEventFromWindow(common, window, child);
    // A crossing event is a device event up to its last two bytes.
    auto event = std::bit_cast<wire::CrossingEvent>(common);
    event.mode = mode;
    event.flags = HasFocus(window) ? kSameScreenFlag | kFocusFlag : kSameScreenFlag;
    Report(window, MakeEvent(event), mask);
  }
  // Tested apart from the EnterNotify, since a client may select the keymap without selecting the
  // crossing.
  if (type == EnterNotify && (mask & KeymapStateMask)) Report(window, CurrentKeymapEvent(), mask);
}

// What one end of a crossing is told of the other.
uint8_t DetailAt(const WindowRec& end, const WindowRec& other, const WindowRec& common) {
  if (&common == &end) return NotifyInferior;
  return &common == &other ? NotifyAncestor : NotifyNonlinear;
}

// To each window strictly between the two, innermost first.
void LeaveNotifies(WindowRec& child, const WindowRec& ancestor, uint8_t mode, uint8_t detail) {
  const std::vector<WindowRec*> path = PathUp(&child, &ancestor);
  for (size_t i = 1; i < path.size(); ++i) EnterLeaveEvent(LeaveNotify, mode, detail, *path[i], path[i - 1]->id);
}

// The same, outermost first.
void EnterNotifies(const WindowRec& ancestor, WindowRec& child, uint8_t mode, uint8_t detail) {
  const std::vector<WindowRec*> path = PathUp(&child, &ancestor);
  // Index 0 is the end window, which gets its own event. A path of three visits 2, then 1; an
  // empty path, when the end is the common ancestor, visits nothing.
  for (size_t i = path.size(); i-- > 1;) EnterLeaveEvent(EnterNotify, mode, detail, *path[i], path[i - 1]->id);
}

}  // namespace

void DoEnterLeaveEvents(WindowRec& from, WindowRec& to, uint8_t mode) {
  if (&from == &to) return;
  const WindowRec& common = CommonAncestor(from, to);
  // Where A holds B and C, and C holds D, going from B to D leaves B and enters D as
  // NotifyNonlinear, enters C as NotifyNonlinearVirtual and tells A nothing. Going from D to A
  // leaves D as NotifyAncestor and C as NotifyVirtual, and enters A as NotifyInferior.
  const uint8_t between = &common == &from || &common == &to ? NotifyVirtual : NotifyNonlinearVirtual;
  EnterLeaveEvent(LeaveNotify, mode, DetailAt(from, to, common), from, None);
  LeaveNotifies(from, common, mode, between);
  EnterNotifies(common, to, mode, between);
  EnterLeaveEvent(EnterNotify, mode, DetailAt(to, from, common), to, None);
}

std::vector<WindowRec*> PathUp(WindowRec* window, const WindowRec* ancestor) {
  std::vector<WindowRec*> path;
  for (; window && window != ancestor; window = window->parent) path.push_back(window);
  return path;
}

WindowRec& CommonAncestor(WindowRec& first, WindowRec& second) {
  const std::vector<WindowRec*> one = PathUp(&first), other = PathUp(&second);
  const auto parting = std::mismatch(one.rbegin(), one.rend(), other.rbegin(), other.rend()).first;
  // Both paths must begin at the same root, or there would be no element before the mismatch. When
  // one window lies above the other, its path runs out first and it is itself the answer.
  return **std::prev(parting);
}

wire::Event CurrentKeymapEvent() {
  auto event = std::bit_cast<wire::KeymapEvent>(inputInfo.keyboard.key.down.bytes);
  event.type = KeymapNotify;  // In place of keycodes 0 to 7, which no key has.
  return MakeEvent(event);
}

}  // namespace quorix
