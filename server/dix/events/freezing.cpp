#include "server/dix/events/freezing.h"

#include <algorithm>
#include <deque>

#include "include/screen.h"
#include "server/dix/events/active_grabs.h"
#include "server/dix/events/device_delivery.h"
#include "server/dix/events/input.h"
#include "server/dix/events/sprite.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

using enum SyncState;

struct QdEventRec {
  wire::DeviceEvent event;
  uint32_t months;
};

// An event that is to be processed again as if the grab on `window` had not been there.
struct Replay {
  wire::DeviceEvent event;
  const WindowRec* window;
};

struct SyncEvents {
  std::deque<QdEventRec> pending;
  std::optional<Replay> replay;
  bool playingEvents = false;
  TimeStamp time;
} syncEvents;

void ReplayBelowGrab(const Replay& replay) {
  WindowRec& window = XYToWindow({replay.event.rootX, replay.event.rootY});
  const auto grabbed = std::ranges::find(sprite.trace, replay.window);
  const size_t below = static_cast<size_t>(grabbed - sprite.trace.begin()) + 1;
  if (grabbed != sprite.trace.end() && CheckDeviceGrabs(DeviceOf(replay.event), replay.event, below)) return;
  DeliverUngrabbedEvent(replay.event, window);
}

// Each event may freeze or thaw either device, so the search starts afresh every time.
void PlayReleasedEvents() {
  std::deque<QdEventRec>& pending = syncEvents.pending;
  for (;;) {
    const auto next =
        std::ranges::find_if(pending, [](const QdEventRec& queued) { return !DeviceOf(queued.event).frozen(); });
    if (next == pending.end()) return;
    QdEventRec queued = *next;
    pending.erase(next);
    if (queued.event.type == MotionNotify) CheckVirtualMotion(queued.event);
    syncEvents.time = {queued.months, queued.event.time};
    ProcessInputEvent(queued.event);
  }
}

bool FrozenByClient(const DeviceIntRec& device, int clientIndex) {
  return device.sync.byOther && OtherDevice(device).grabbedBy(clientIndex);
}

void AllowOneDevice(int clientIndex, DeviceIntRec& device, SyncState state) {
  const bool grabbed = device.grabbedBy(clientIndex);
  if (state != Thawed && !grabbed) return;
  if (state == NotGrabbed && device.sync.state != FrozenWithEvent) return;
  if (FrozenByClient(device, clientIndex)) device.sync.byOther = false;
  if (state == NotGrabbed) {
    const ScopedValue replaying(syncEvents.replay, Replay{device.sync.event, device.grab->window});
    return DeactivateGrab(device);
  }
  if (grabbed) device.sync.state = state;
  ComputeFreezes();
}

void AllowBothDevices(int clientIndex, SyncState state) {
  DeviceIntRec& pointer = inputInfo.pointer;
  if (!(pointer.grabbedBy(clientIndex) && pointer.frozenByOwnGrab()) && !FrozenByClient(pointer, clientIndex)) return;
  for (DeviceIntRec* device : {&pointer, &OtherDevice(pointer)}) {
    if (device->grabbedBy(clientIndex)) device->sync.state = state;
    if (FrozenByClient(*device, clientIndex)) device->sync.byOther = false;
  }
  ComputeFreezes();
}

// Whether the client is what freezes the device, and its time lies between its latest grab and now.
bool MayAllow(int clientIndex, const DeviceIntRec& device, TimeStamp time) {
  const bool grabbed = device.grabbedBy(clientIndex);
  if (!(grabbed && device.frozenByOwnGrab()) && !FrozenByClient(device, clientIndex)) return false;
  const DeviceIntRec& other = OtherDevice(device);
  if (grabbed && time < device.grabTime) return false;
  if (other.grabbedBy(clientIndex) && time < other.grabTime) return false;
  return time <= currentTime;
}

}  // namespace

// A new queue would take memory, which the end of a generation must not need.
void ResetEventQueue() {
  syncEvents.pending.clear();
  syncEvents.replay.reset();
  syncEvents.playingEvents = false;
  syncEvents.time = {};
}

void EnqueueEvent(const wire::DeviceEvent& event) {
  std::deque<QdEventRec>& pending = syncEvents.pending;
  if (event.type == MotionNotify) {
    sprite.hotPhys = {event.rootX, event.rootY};
    if (!pending.empty() && pending.back().event.type == MotionNotify) pending.pop_back();
  }
  pending.push_back({event, currentTime.months});
}

std::optional<TimeStamp> ReplayTime() {
  if (!syncEvents.playingEvents) return std::nullopt;
  return syncEvents.time;
}

void ComputeFreezes() {
  if (syncEvents.playingEvents || (!syncEvents.replay && syncEvents.pending.empty())) return;
  {
    const ScopedValue playing(syncEvents.playingEvents, true);
    if (const auto replay = std::exchange(syncEvents.replay, std::nullopt)) {
      syncEvents.time = ClientTimeToServerTime(replay->event.time);
      ReplayBelowGrab(*replay);
    }
    PlayReleasedEvents();
  }
  const WindowRec* confining = ConfiningWindow();
  ConfineCursorToWindow(confining ? *confining : RootWindow(), true);
  PostNewCursor();
}

void CheckGrabForSyncs(DeviceIntRec& device) {
  const GrabRec& grab = *device.grab;
  const bool keyboard = IsKeyboard(device);
  const bool freezesThis = (keyboard ? grab.keyboardMode : grab.pointerMode) == GrabModeSync;
  const bool freezesOther = (keyboard ? grab.pointerMode : grab.keyboardMode) == GrabModeSync;
  device.sync.state = freezesThis ? FrozenNoEvent : Thawed;
  if (!freezesThis && FrozenByClient(device, grab.clientIndex())) device.sync.byOther = false;
  OtherDevice(device).sync.byOther = freezesOther;
  ComputeFreezes();
}

void FreezeAfterDelivery(DeviceIntRec& device, const wire::DeviceEvent& event) {
  if (device.sync.state == FreezeBothNextEvent) {
    DeviceIntRec& other = OtherDevice(device);
    if (other.sync.state == FreezeBothNextEvent && other.grabbedBy(device.grab->clientIndex())) {
      other.sync.state = FrozenNoEvent;
    } else {
      other.sync.byOther = true;
    }
  } else if (device.sync.state != FreezeNextEvent) {
    return;
  }
  device.sync.state = FrozenWithEvent;
  device.sync.event = event;
}

void AllowSome(const ClientRec& client, TimeStamp time, uint8_t mode) {
  DeviceIntRec& device = mode <= ReplayPointer ? inputInfo.pointer : OtherDevice(inputInfo.pointer);
  if (!MayAllow(client.index, device, time)) return;
  switch (mode) {
    case AsyncPointer:
    case AsyncKeyboard:
      return AllowOneDevice(client.index, device, Thawed);
    case SyncPointer:
    case SyncKeyboard:
      return AllowOneDevice(client.index, device, FreezeNextEvent);
    case ReplayPointer:
    case ReplayKeyboard:
      return AllowOneDevice(client.index, device, NotGrabbed);
    case AsyncBoth:
      return AllowBothDevices(client.index, Thawed);
    case SyncBoth:
      return AllowBothDevices(client.index, FreezeBothNextEvent);
  }
}

}  // namespace quorix
