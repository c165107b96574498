// The heart of the loops that follow the user: dragging a window, holding a box down, walking a menu.
// While one of these lives it has the mouse and the key presses; every other message is dispatched as usual.

#ifndef QUORIX_PLATFORM_USER_QUEUE_CAPTURED_INPUT_H
#define QUORIX_PLATFORM_USER_QUEUE_CAPTURED_INPUT_H

#include <functional>
#include <optional>

#include "platform/user/messages.h"

namespace win16 {

class CapturedInput {
 public:
  explicit CapturedInput(HWND window);
  ~CapturedInput();
  CapturedInput(const CapturedInput&) = delete;
  CapturedInput& operator=(const CapturedInput&) = delete;

  // The next mouse message or key press, the latter always as WM_KEYDOWN. None when the loop must end: the program is
  // quitting, the capture was taken away (as by WM_CANCELMODE), another window became active or nobody watches.
  std::optional<MSG> next(const std::function<void(const MSG&)>& dispatch = DispatchMessage);

 private:
  HWND window_;
  HWND previousCapture_;
  HWND active_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_QUEUE_CAPTURED_INPUT_H
