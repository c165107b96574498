#include "platform/user/queue/captured_input.h"

#include "platform/user/console.h"
#include "platform/user/input.h"
#include "platform/user/windows.h"

namespace win16 {

CapturedInput::CapturedInput(HWND window)
    : window_(window), previousCapture_(SetCapture(window)), active_(GetActiveWindow()) {}

CapturedInput::~CapturedInput() {
  if (GetCapture() == window_) SetCapture(previousCapture_);
}

std::optional<MSG> CapturedInput::next(const std::function<void(const MSG&)>& dispatch) {
  // The program stands still under this loop, so it must not outlast the user: one who leaves while it runs sends
  // WM_CANCELMODE, and one who left before it began is not waited for.
  while (GetCapture() == window_ && GetActiveWindow() == active_ && IsWindowVisible(window_) && SomeoneIsWatching()) {
    auto message = GetMessage();
    if (!message) break;
    if (message->message == WM_SYSKEYDOWN) message->message = WM_KEYDOWN;
    if (message->message == WM_KEYDOWN || (message->message >= WM_MOUSEMOVE && message->message <= WM_MBUTTONUP)) {
      message->hwnd = window_;
      return message;
    }
    // Key releases go their usual way too: the keys that began the loop must not seem held for ever.
    dispatch(*message);
  }
  return std::nullopt;
}

}  // namespace win16
