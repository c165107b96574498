// Input as it came from the console, waiting its turn. Taking an event is what changes the state that programs see.

#ifndef QUORIX_PLATFORM_USER_INPUT_INPUT_QUEUE_H
#define QUORIX_PLATFORM_USER_INPUT_INPUT_QUEUE_H

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/user/input/keyboard_layouts.h"
#include "platform/user/messages.h"

namespace win16 {

struct KeyEvent {
  Key key;
  bool down = false;
  bool twinIsDown = false;  // The other key with the same virtual key, such as the other Shift.
  bool leadsAltGr = false;
};

struct MouseEvent {
  UINT message = WM_MOUSEMOVE;
  std::optional<POINT> position;  // None: wherever the cursor is by then.
};

struct ClipboardEvent {};

// The user is going, and lets go of every key and button after this.
struct UserLeftEvent {};

using InputEvent = std::variant<KeyEvent, MouseEvent, ClipboardEvent, UserLeftEvent>;

void ResetInputQueue();
void QueueInput(const InputEvent& event);
// While this holds, new presses are turned away. Releases never are, so nothing sticks down.
bool InputQueueIsFull();

bool InputIsWaiting();
// Takes the oldest event. It gives no message when a hook swallowed it or no window wants it.
std::optional<MSG> TakeInput();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_INPUT_INPUT_QUEUE_H
