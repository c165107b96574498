/*
 * Starts and ends the active grab of the keyboard or the pointer, and routes device events while
 * one lasts. A press walks a trace of windows from the root inwards, and the first passive grab
 * that matches and can fire becomes the device's active grab. From then on events go to the
 * grabbing client's own windows under owner-events, else to the grab window. Ending a grab
 * recomputes the freezes last, because that may play queued events and start another grab.
 */
#include "server/dix/events/active_grabs.h"

#include <algorithm>

#include "include/screen.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/crossing.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/device_delivery.h"
#include "server/dix/events/focus.h"
#include "server/dix/events/freezing.h"
#include "server/dix/events/passive_grabs.h"
#include "server/dix/events/sprite.h"
#include "server/dix/resources.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

void StoreGrab(DeviceIntRec& device, const GrabRec& grab, TimeStamp time, bool passive) {
  device.grab = grab;
  device.grabTime = ReplayTime().value_or(time);
  device.fromPassiveGrab = passive;
}

// The device must hold a grab, since the result is read without a check. It is handed back by
// value, so that the caller can still name the grab window after `device.grab` is empty.
GrabRec TakeGrab(DeviceIntRec& device) {
  device.sync.state = SyncState::NotGrabbed;
  device.fromPassiveGrab = false;
  OtherDevice(device).sync.byOther = false;
  return *std::exchange(device.grab, std::nullopt);
}

void ActivatePointerGrab(const GrabRec& grab, TimeStamp time, bool passive) {
  PointerDevice& pointer = inputInfo.pointer;
  // Taken before the new grab is stored: when one grab replaces another, the crossing starts at
  // the old grab window, not at the window under the pointer.
  WindowRec& from = pointer.grab ? *pointer.grab->window : *sprite.win;
  if (const WindowRec* confining = LookupIDByType(grab.confineTo, RT_WINDOW)) ConfineCursorToWindow(*confining, false);
  // Sent while the former grab, if any, is still in force, because CrossingMask and Report choose
  // the receivers by `pointer.grab`. Storing the new grab first would keep these events from other
  // clients.
  DoEnterLeaveEvents(from, *grab.window, NotifyGrab);
  pointer.motionHintWindow = nullptr;
  StoreGrab(pointer, grab, time, passive);
  PostNewCursor();
  CheckGrabForSyncs(pointer);
  // Events released just now may have ended the grab again.
  if (pointer.grab) winSetCapture(*pointer.grab->window);
}

void DeactivatePointerGrab() {
  inputInfo.pointer.motionHintWindow = nullptr;
  // The grab is removed before the crossing events, so that they reach whichever clients selected
  // them and not the grabber alone.
  const GrabRec grab = TakeGrab(inputInfo.pointer);
  DoEnterLeaveEvents(*grab.window, *sprite.win, NotifyUngrab);
  if (grab.confineTo != None) ConfineCursorToWindow(RootWindow(), false);
  PostNewCursor();
  winReleaseCapture();
  ComputeFreezes();
}

void ActivateKeyboardGrab(const GrabRec& grab, TimeStamp time, bool passive) {
  KeyboardDevice& keyboard = inputInfo.keyboard;
  DoFocusEvents(keyboard.grab ? Focus{keyboard.grab->window} : keyboard.focus.win, {grab.window}, NotifyGrab);
  StoreGrab(keyboard, grab, time, passive);
  CheckGrabForSyncs(keyboard);
}

void DeactivateKeyboardGrab() {
  const GrabRec grab = TakeGrab(inputInfo.keyboard);
  DoFocusEvents({grab.window}, inputInfo.keyboard.focus.win, NotifyUngrab);
  ComputeFreezes();
}

int ReportToGrabber(const GrabRec& grab, wire::DeviceEvent event, Mask mask) {
  FixUpEventFromWindow(event, *grab.window, ChildUnderPointer(*grab.window));
  const xEvent completed = MakeEvent(event);
  return TryClientEvents(ClientOf(grab.resource), {&completed, 1}, mask, FilterOf(event.type), &grab);
}

// The grabs of a client that has left its resources behind stay listed, but nobody would ever thaw or end one.
bool CanFire(const GrabRec& grab) {
  return !ClientOf(grab.resource)->clientGone && (grab.confineTo == None || LookupIDByType(grab.confineTo, RT_WINDOW));
}

// The first of the window's passive grabs that the press would fire.
const GrabRec* GrabFiredOn(const WindowRec& window, const wire::DeviceEvent& event) {
  const GrabRec press{.type = event.type, .modifiersDetail = {event.state}, .detail = {event.detail}};
  const auto fired = std::ranges::find_if(
      window.passiveGrabs, [&](const GrabRec* grab) { return GrabMatchesSecond(press, *grab) && CanFire(*grab); });
  return fired == window.passiveGrabs.end() ? nullptr : *fired;
}

bool CheckPassiveGrabsOnWindow(WindowRec& window, DeviceIntRec& device, const wire::DeviceEvent& event) {
  const GrabRec* fired = GrabFiredOn(window, event);
  if (!fired) return false;

  const GrabRec& grab = *fired;
  if (IsKeyboard(device)) inputInfo.keyboard.activatingKey = event.detail;
  ActivateGrab(device, grab, currentTime, true);
  // The mask is the event's own filter, so the press passes the mask test even if `grab.eventMask`
  // leaves presses out.
  ReportToGrabber(grab, event, FilterOf(event.type));
  if (device.sync.state == SyncState::FrozenNoEvent) {
    device.sync.state = SyncState::FrozenWithEvent;
    device.sync.event = event;
  }
  return true;
}

// From the root down to the focus window, and on to the pointer's window when that lies inside it.
std::vector<WindowRec*> KeyboardTrace() {
  const Focus focus = inputInfo.keyboard.focus.win;
  // In root > A > B with the focus on B and the pointer in a child C of B, the sprite trace root,
  // A, B, C serves as it is. With the pointer in A that trace lacks B, so root, A, B is built
  // instead. With no focus window the trace is empty.
  if (focus.pointerRoot || std::ranges::count(sprite.trace, focus.window)) return sprite.trace;
  std::vector<WindowRec*> trace = PathUp(focus.window);
  std::ranges::reverse(trace);
  return trace;
}

// Under owner-events the grabbing client's own windows get what they would get without the grab.
int DeliverToOwnWindows(const DeviceIntRec& device, const wire::DeviceEvent& event) {
  const Focus focus = IsKeyboard(device) ? inputInfo.keyboard.focus.win : Focus{.pointerRoot = true};
  if (focus.none()) return 0;
  WindowRec& start = focus.pointerRoot || IsParent(*focus.window, *sprite.win) ? *sprite.win : *focus.window;
  return DeliverDeviceEvents(start, event, &*device.grab, focus.window);
}

}  // namespace

void ActivateGrab(DeviceIntRec& device, const GrabRec& grab, TimeStamp time, bool passive) {
  (IsKeyboard(device) ? ActivateKeyboardGrab : ActivatePointerGrab)(grab, time, passive);
}

void DeactivateGrab(DeviceIntRec& device) {
  if (IsKeyboard(device)) {
    DeactivateKeyboardGrab();
  } else {
    DeactivatePointerGrab();
  }
}

void ReleaseActiveGrabs(ClientRec& client) {
  // Ending one grab plays queued events, which may fire another of the client's.
  while (inputInfo.keyboard.grabbedBy(client.index) || inputInfo.pointer.grabbedBy(client.index)) {
    if (inputInfo.keyboard.grabbedBy(client.index)) {
      DeactivateKeyboardGrab();
    } else {
      DeactivatePointerGrab();
    }
  }
}

WindowRec* ConfiningWindow() {
  const std::optional<GrabRec>& grab = inputInfo.pointer.grab;
  return grab ? LookupIDByType(grab->confineTo, RT_WINDOW) : nullptr;
}

bool CheckDeviceGrabs(DeviceIntRec& device, wire::DeviceEvent event, size_t first) {
  const std::vector<WindowRec*> trace = IsKeyboard(device) ? KeyboardTrace() : sprite.trace;
  // Outer windows come first, so a grab on the root beats one on its descendants. A `first` of 2
  // skips the root and its child; one past the end finds nothing.
  for (size_t depth = first; depth < trace.size(); ++depth) {
    if (CheckPassiveGrabsOnWindow(*trace[depth], device, event)) return true;
  }
  return false;
}

bool KeyPressIsGrabbedBy(const ClientRec& client, KeyCode key) {
  const wire::DeviceEvent press{.type = KeyPress, .detail = key, .state = InputState()};
  for (const WindowRec* window : KeyboardTrace()) {
    // The first grab that would fire settles the answer, even when it belongs to another client,
    // since CheckDeviceGrabs would stop there too.
    if (const GrabRec* fired = GrabFiredOn(*window, press)) return fired->clientIndex() == client.index;
  }
  return false;
}

void DeliverGrabbedEvent(DeviceIntRec& device, wire::DeviceEvent event, bool ending) {
  const GrabRec& grab = *device.grab;
  // Refusals are counted as a negative number, so only a positive count stops the event from going
  // to the grab window as well.
  bool delivered = grab.ownerEvents && DeliverToOwnWindows(device, event) > 0;
  if (!delivered) {
    delivered = ReportToGrabber(grab, event, grab.eventMask) > 0;
    if (delivered && event.type == MotionNotify) inputInfo.pointer.motionHintWindow = grab.window;
  }
  if (delivered && !ending && event.type != MotionNotify) FreezeAfterDelivery(device, event);
}

}  // namespace quorix
