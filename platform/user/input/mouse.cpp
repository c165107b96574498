/*
 * Handles the mouse in two stages that share one state. InjectPointer compares a viewer's report
 * with the previous one and queues the differences. RouteMouse later takes one event, moves the
 * cursor, records the button, finds the window, asks the hooks, and gives back the message to
 * deliver, if there is one. ResetMouse has to come first, as it supplies the clip area that cursor
 * moves are held to.
 */
#include "platform/user/input/mouse.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/user/console.h"
#include "platform/user/input.h"
#include "platform/user/input/keyboard.h"
#include "platform/user/pictures.h"
#include "platform/user/queue/hooks.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickReach = 3;

struct Button {
  bool PointerButtons::*held;
  WPARAM virtualKey, flag;
  UINT downMessage, upMessage;
};
constexpr Button kButtons[] = {
    {&PointerButtons::left, VK_LBUTTON, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {&PointerButtons::middle, VK_MBUTTON, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
    {&PointerButtons::right, VK_RBUTTON, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
};

struct Click {
  POINT position;
  uint32_t time;
};

struct Mouse {
  // As they will be once the queue has drained.
  std::optional<POINT> injectedPosition;
  // Kept apart from the key state that RouteMouse sets, which changes only when an event is taken
  // from the queue.
  PointerButtons injectedButtons;

  POINT position;
  RECT clip;
  HWND capture;
  std::optional<Click> firstClick;
  bool doubleClick = false;
} mouse;

struct Target {
  HWND window;  // None over the bare desktop or a disabled window.
  int part = HTNOWHERE;
};

void MoveCursor(POINT to) {
  const RECT& clip = mouse.clip;
  // The right and bottom edges are exclusive, hence the - 1. The clip must not be empty, as
  // std::clamp needs a lower bound no higher than the upper one.
  mouse.position = {std::clamp(to.x, clip.left, clip.right - 1), std::clamp(to.y, clip.top, clip.bottom - 1)};
}

void NoteLeftPress(uint32_t time) {
  const auto& first = mouse.firstClick;
  // The unsigned difference stays right when the clock wraps past zero.
  mouse.doubleClick = first && time - first->time <= kDoubleClickMs &&
                      std::abs(mouse.position.x - first->position.x) <= kDoubleClickReach &&
                      std::abs(mouse.position.y - first->position.y) <= kDoubleClickReach;
  // A double click uses up the first press, so a third starts a new pair: presses at 0, 200 and
  // 400 ms in one place count as single, double, single.
  mouse.firstClick = mouse.doubleClick ? std::nullopt : std::optional(Click{mouse.position, time});
}

// Gives whether the message is a press.
bool NoteButton(UINT message, uint32_t time) {
  if (message == WM_LBUTTONDOWN) NoteLeftPress(time);
  for (const Button& button : kButtons) {
    if (message != button.downMessage && message != button.upMessage) continue;
    SetKeyState(button.virtualKey, message == button.downMessage);
    return message == button.downMessage;
  }
  return false;
}

WPARAM HeldFlags() {
  WPARAM flags = (KeyIsDown(VK_SHIFT) ? MK_SHIFT : 0) | (KeyIsDown(VK_CONTROL) ? MK_CONTROL : 0);
  for (const Button& button : kButtons) {
    if (KeyIsDown(button.virtualKey)) flags |= button.flag;
  }
  return flags;
}

Target FindTarget(POINT point) {
  // A capture gets everything as client input, wherever the cursor is, and no hit test is sent.
  if (const HWND capture = GetCapture()) return {capture, HTCLIENT};
  for (const HWND window : WindowsAt(point)) {
    // A disabled window ends the search without a target, so the click does not fall through to
    // another window. HTTRANSPARENT, in contrast, passes the point on to the next one.
    if (!IsWindowEnabled(window)) break;
    const auto part = static_cast<int>(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)));
    if (part != HTTRANSPARENT) return {window, part};
  }
  return {};
}

void ActivateByClick(const Target& target, UINT message) {
  const HWND top = TopLevelOf(target.window);
  if (top == GetActiveWindow()) return;
  // Any answer but MA_NOACTIVATE lets the activation go ahead.
  if (SendMessage(target.window, WM_MOUSEACTIVATE, top.value, MAKELPARAM(target.part, static_cast<int>(message))) ==
      MA_NOACTIVATE) {
    return;
  }
  Activate(top, WA_CLICKACTIVE, Raise::Yes);
}

std::optional<MSG> ClientMessage(HWND handle, UINT message) {
  // The messages sent while routing may have destroyed the window, so it is looked up again.
  const Window* window = FindWindowRecord(handle);
  if (!window) return std::nullopt;
  if (message == WM_LBUTTONDOWN && mouse.doubleClick && (window->traits().style & CS_DBLCLKS))
    message = WM_LBUTTONDBLCLK;
  const POINT point = ScreenToClient(handle, mouse.position);
  return MSG{handle, message, HeldFlags(), MAKELPARAM(point.x, point.y)};
}

}  // namespace

void ResetMouse() {
  const RECT screen = DesktopWindow().rect;
  mouse = {.position = {screen.right / 2, screen.bottom / 2}, .clip = screen};
}

void InjectPointer(POINT position, PointerButtons buttons) {
  // With no earlier position, as after a reset or SetCursorPos, the comparison fails and a move is
  // queued.
  if (std::exchange(mouse.injectedPosition, position) != position) QueueInput(MouseEvent{WM_MOUSEMOVE, position});
  for (const Button& button : kButtons) {
    const bool down = buttons.*button.held;
    // A press that meets a full queue is not recorded as injected, so the next report with the
    // button still down tries again. Releases are not held back.
    if (down == mouse.injectedButtons.*button.held || (down && InputQueueIsFull())) continue;
    mouse.injectedButtons.*button.held = down;
    QueueInput(MouseEvent{down ? button.downMessage : button.upMessage});
  }
}

std::optional<MSG> RouteMouse(const MouseEvent& event, uint32_t time) {
  // The cursor moves before the button is noted, since the double-click test reads the new
  // position. The button in turn is noted before HeldFlags runs, so a press carries its own flag
  // and a release does not.
  if (event.position) MoveCursor(*event.position);
  const bool press = NoteButton(event.message, time);

  const POINT point = mouse.position;
  const Target target = FindTarget(point);
  // The client and non-client messages run in the same order, so a shift by their distance
  // converts them: WM_LBUTTONDOWN is WM_MOUSEMOVE + 1 and becomes WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE
  // + 1.
  const UINT message = target.part == HTCLIENT ? event.message : event.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
  const MOUSEHOOKSTRUCT details{point, target.window, target.part};
  // A hook that swallows the event stops only its delivery; the cursor and button state have
  // already changed.
  if (CallHooks(WH_MOUSE, HC_ACTION, static_cast<WPARAM>(message), ToLParam(details))) return std::nullopt;

  if (!target.window) {
    SetCursor(LoadCursor(IDC_ARROW));
    return std::nullopt;
  }
  if (!GetCapture()) {
    if (press) ActivateByClick(target, event.message);
    SendMessage(target.window, WM_SETCURSOR, target.window.value,
                MAKELPARAM(target.part, static_cast<int>(event.message)));
  }
  // Client messages carry window coordinates and the held flags, the others screen coordinates and
  // the part that was hit.
  if (target.part == HTCLIENT) return ClientMessage(target.window, message);
  return MSG{target.window, message, static_cast<WPARAM>(target.part), MAKELPARAM(point.x, point.y)};
}

bool IsDoubleClick() { return mouse.doubleClick; }

POINT GetCursorPos() { return mouse.position; }

void SetCursorPos(POINT position) {
  const POINT before = mouse.position;
  MoveCursor(position);
  // A viewer's own pointer cannot be moved, so its next word counts as a move even from the same place.
  mouse.injectedPosition.reset();
  // A program that answers each move by asking for a place out of reach would otherwise never see the last one.
  if (mouse.position != before) QueueInput(MouseEvent{});
}

void ClipCursor(std::optional<RECT> area) {
  const RECT screen = DesktopWindow().rect;
  const RECT clip = Intersection(area.value_or(screen), screen);
  // An area wholly off the screen would leave the cursor nowhere to be, so it lifts the
  // restriction instead.
  mouse.clip = clip.empty() ? screen : clip;
  MoveCursor(mouse.position);
}

RECT GetClipCursor() { return mouse.clip; }

HWND SetCapture(HWND window) {
  const HWND previous = GetCapture();
  mouse.capture = window;
  return previous;
}

// A window destroyed while it held the capture counts as no capture, without anyone having to
// release it.
HWND GetCapture() { return IsWindow(mouse.capture) ? mouse.capture : HWND{}; }

void ReleaseCapture() { mouse.capture = {}; }

}  // namespace win16
