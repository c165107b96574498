#include "platform/user/queue/message_queue.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/event_loop.h"
#include "platform/kernel/process.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/input/input_queue.h"
#include "platform/user/queue/timers.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

constexpr size_t kMaxPosted = 10000;
constexpr UINT kFirstRegisteredMessage = 0xC000;

struct Queue {
  std::deque<MSG> ready;
  std::optional<int> exitCode;
  bool terminationSeen = false;
  bool draining = false;  // The last message removed was posted or came from input.
  uint32_t messageTime = 0;
  std::vector<std::string> registeredNames;
} queue;

MSG Stamped(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return {window, message, wParam, lParam, GetTickCount(), GetCursorPos()};
}

bool QuitIsDue() {
  if (!queue.terminationSeen && TerminationRequested()) {
    queue.terminationSeen = true;
    queue.exitCode = 0;
  }
  return queue.exitCode.has_value();
}

// Input becomes a message only when all earlier messages are gone: they decide which window gets it.
bool MessageIsReady() {
  while (queue.ready.empty() && InputIsWaiting()) {
    if (const auto message = TakeInput()) queue.ready.push_front(*message);
  }
  return !queue.ready.empty();
}

std::optional<MSG> NextMessage(PeekMode mode) {
  const bool ready = MessageIsReady();
  if (mode == PM_REMOVE) queue.draining = ready;
  if (ready) {
    const MSG message = queue.ready.front();
    if (mode == PM_REMOVE) queue.ready.pop_front();
    return message;
  }
  if (QuitIsDue()) {
    const MSG message = Stamped({}, WM_QUIT, static_cast<WPARAM>(*queue.exitCode));
    if (mode == PM_REMOVE) queue.exitCode.reset();
    return message;
  }
  if (const HWND window = NextWindowToPaint()) return Stamped(window, WM_PAINT);
  if (const auto timer = DueTimer(mode)) return Stamped(timer->window, WM_TIMER, static_cast<WPARAM>(timer->id));
  return std::nullopt;
}

LRESULT CallWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* window = FindWindowRecord(handle);
  return window ? window->traits().lpfnWndProc(handle, message, wParam, lParam) : 0;
}

void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  for (const HWND window : ChildrenOf(DesktopWindow())) CallWindow(window, message, wParam, lParam);
}

}  // namespace

void ResetMessageQueue() { queue = {}; }

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (window == HWND_BROADCAST) {
    Broadcast(message, wParam, lParam);
  } else {
    result = CallWindow(window, message, wParam, lParam);
  }
  // The program has taken itself apart by now, so there is nothing to return to.
  if (message == WM_ENDSESSION && wParam != 0) ExitProcess(0);
  return result;
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (queue.ready.size() >= kMaxPosted || (window != HWND_BROADCAST && !IsWindow(window))) return false;
  queue.ready.push_back(Stamped(window, message, wParam, lParam));
  return true;
}

void PostQuitMessage(int exitCode) { queue.exitCode = exitCode; }

std::optional<MSG> PeekMessage(PeekMode mode) {
  // A look without removal is the prelude to WaitMessage. Polling here would use up the event that should end the wait.
  // Nor is more input let in while the last is being worked off, or a flood would keep the caller pumping for ever.
  if (mode == PM_REMOVE && !queue.draining) PollDescriptorsIfDue();
  const auto message = NextMessage(mode);
  if (message && mode == PM_REMOVE) queue.messageTime = message->time;
  return message;
}

void WaitMessage() {
  const bool busy = !queue.ready.empty() || InputIsWaiting() || QuitIsDue() || NextWindowToPaint();
  PollDescriptors(busy ? 0 : MillisecondsToNextTimer());
  ResumePutOffPaints();
}

std::optional<MSG> GetMessage() {
  for (;;) {
    const auto message = PeekMessage(PM_REMOVE);
    if (!message) {
      // A dialog may open after the main loop has taken a signal's WM_QUIT, and must not keep the program alive.
      if (queue.terminationSeen) return std::nullopt;
      WaitMessage();
    } else if (message->message == WM_QUIT) {
      PostQuitMessage(message->wParam);
      return std::nullopt;
    } else {
      return message;
    }
  }
}

LRESULT DispatchMessage(const MSG& message) {
  if (message.message == WM_PAINT) return SendPaint(message.hwnd);
  if (message.message == WM_TIMER) {
    if (const TIMERPROC procedure = TimerProcedure({message.hwnd, message.wParam})) {
      procedure(message.hwnd, WM_TIMER, message.wParam, message.time);
      return 0;
    }
  }
  return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

uint32_t GetMessageTime() { return queue.messageTime; }

bool SetMessageQueue(int /*size*/) { return true; }

UINT RegisterWindowMessage(std::string_view name) {
  auto& names = queue.registeredNames;
  auto known = std::ranges::find(names, ToLower(name));
  if (known == names.end()) known = names.insert(known, ToLower(name));
  return kFirstRegisteredMessage + static_cast<UINT>(known - names.begin());
}

}  // namespace win16
