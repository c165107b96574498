#include "server/dix/events/input.h"

#include "server/dix/events/active_grabs.h"
#include "server/dix/events/device_delivery.h"
#include "server/dix/events/freezing.h"
#include "server/dix/events/sprite.h"
#include "server/dix/server_time.h"
#include "server/os/log.h"

namespace quorix {
namespace {

// A message's time can lag behind the tick count that the server last read. Any further behind, the clock has wrapped.
constexpr uint32_t kLongestMessageLag = 5 * 60 * 1000;
constexpr int kButtonsWithStateBits = 5;

void NoticeTime(wire::DeviceEvent& event) {
  if (event.time < currentTime.milliseconds) {
    if (currentTime.milliseconds - event.time <= kLongestMessageLag) {
      event.time = currentTime.milliseconds;
    } else {
      ++currentTime.months;
    }
  }
  currentTime.milliseconds = event.time;
}

void PlaceAtSprite(wire::DeviceEvent& event) {
  event.rootX = sprite.hot.x;
  event.rootY = sprite.hot.y;
}

void Deliver(DeviceIntRec& device, const wire::DeviceEvent& event, bool endsGrab) {
  if (!device.grab) return DeliverUngrabbedEvent(event, *sprite.win);
  DeliverGrabbedEvent(device, event, endsGrab);
  if (endsGrab) DeactivateGrab(device);
}

void SetKeyDown(KeyClassRec& key, KeyCode code, bool down) {
  key.down.set(code, down);
  for (int modifier = 0; modifier < kModifierCount; ++modifier) {
    const int bit = 1 << modifier;
    if (!(key.modifierMap[code] & bit)) continue;
    int& count = key.modifierKeyCount[modifier];
    count = std::max(count + (down ? 1 : -1), 0);
    key.state = static_cast<uint16_t>(count > 0 ? key.state | bit : key.state & ~bit);
  }
}

void ProcessKeyboardEvent(wire::DeviceEvent event) {
  KeyboardDevice& keyboard = inputInfo.keyboard;
  const KeyCode code = event.detail;
  const bool press = event.type == KeyPress;
  if (press == keyboard.key.down.test(code)) {
    // A held key repeats as a release and a press. Modifiers do not repeat.
    if (!press || keyboard.key.modifierMap[code]) return;
    wire::DeviceEvent release = event;
    release.type = KeyRelease;
    ProcessKeyboardEvent(release);
  }

  event.state = InputState();
  PlaceAtSprite(event);
  inputInfo.pointer.motionHintWindow = nullptr;
  SetKeyDown(keyboard.key, code, press);
  if (press && !keyboard.grab && CheckDeviceGrabs(keyboard, event, 0)) return;
  Deliver(keyboard, event, !press && keyboard.fromPassiveGrab && code == keyboard.activatingKey);
}

void ProcessButtonEvent(wire::DeviceEvent event) {
  PointerDevice& pointer = inputInfo.pointer;
  ButtonClassRec& button = pointer.button;
  const bool press = event.type == ButtonPress;
  event.state = InputState();
  PlaceAtSprite(event);
  pointer.motionHintWindow = nullptr;
  if (!press && !button.down.any()) return;

  button.down.set(event.detail, press);
  event.detail = button.map[event.detail];
  if (event.detail == 0) return;
  if (event.detail <= kButtonsWithStateBits) {
    const int bit = Button1Mask << (event.detail - 1);
    button.state = static_cast<uint16_t>(press ? button.state | bit : button.state & ~bit);
  }
  if (press && !pointer.grab && CheckDeviceGrabs(pointer, event, 0)) return;
  Deliver(pointer, event, !press && button.state == 0 && pointer.fromPassiveGrab);
}

// A step into another window is told by crossing events first, and then as motion like any other.
void ProcessMotionEvent(wire::DeviceEvent event) {
  event.state = InputState();
  CheckMotion(event);
  Deliver(inputInfo.pointer, event, false);
}

}  // namespace

void ProcessInputEvent(wire::DeviceEvent event) {
  if (!sprite.win) return;
  if (!ReplayTime()) NoticeTime(event);
  if (DeviceOf(event).frozen()) return EnqueueEvent(event);
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return ProcessKeyboardEvent(event);
    case ButtonPress:
    case ButtonRelease:
      return ProcessButtonEvent(event);
    case MotionNotify:
      return ProcessMotionEvent(event);
    default:
      FatalError(StringId::BogusPointerEvent);
  }
}

}  // namespace quorix
