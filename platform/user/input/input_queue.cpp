/*
 * Holds console input in order until it is taken, and turns each event into at most one message.
 * QueueInput only stores; key, mouse and clipboard events take effect in TakeInput, which hands
 * each to its own handler.
 */
#include "platform/user/input/input_queue.h"

#include <deque>

#include "platform/kernel/clock.h"
#include "platform/user/clipboard_sharing.h"
#include "platform/user/console.h"
#include "platform/user/input.h"
#include "platform/user/input/keyboard.h"
#include "platform/user/input/mouse.h"

namespace win16 {
namespace {

constexpr size_t kCapacity = 1 << 16;
// Up to this backlog every point of the pointer's path is kept.
constexpr size_t kBacklogForMerging = 256;

struct TimedEvent {
  InputEvent event;
  uint32_t time;
};

std::deque<TimedEvent> events;

bool IsMove(const InputEvent& event) {
  const auto* mouse = std::get_if<MouseEvent>(&event);
  return mouse && mouse->message == WM_MOUSEMOVE;
}

bool IsWarp(const InputEvent& event) { return IsMove(event) && !std::get<MouseEvent>(event).position; }

}  // namespace

void ResetInputQueue() { events.clear(); }

void QueueInput(const InputEvent& event) {
  // Only neighbouring moves merge, so no move ever passes a click or a key. A move without a
  // position is dropped after another move, which will report the cursor anyway.
  if (!events.empty() && IsMove(event) && IsMove(events.back().event)) {
    if (IsWarp(event)) return;
    if (events.size() >= kBacklogForMerging) events.pop_back();
  }
  events.push_back({event, GetTickCount()});
}

void InjectUserLeft() { QueueInput(UserLeftEvent{}); }

bool InputQueueIsFull() { return events.size() >= kCapacity; }

bool InputIsWaiting() { return !events.empty(); }

// The queue must not be empty; ask InputIsWaiting first.
std::optional<MSG> TakeInput() {
  const TimedEvent taken = events.front();
  events.pop_front();

  std::optional<MSG> message;
  if (const auto* key = std::get_if<KeyEvent>(&taken.event)) {
    message = RouteKey(*key);
  } else if (const auto* mouse = std::get_if<MouseEvent>(&taken.event)) {
    message = RouteMouse(*mouse, taken.time);
  } else if (std::holds_alternative<ClipboardEvent>(taken.event)) {
    AdoptInjectedText();
  } else if (const HWND capture = GetCapture()) {
    // As when the program loses activation: the menu, drag or size that holds the capture ends.
    message = MSG{.hwnd = capture, .message = WM_CANCELMODE};
  }
  if (message) {
    // The time is when the event was queued, but the point is read after the event has been
    // routed.
    message->time = taken.time;
    message->pt = GetCursorPos();
  }
  return message;
}

}  // namespace win16
