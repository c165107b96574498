/*
 * Turns presses on a window's frame and the Alt keys into system commands, and carries those
 * commands out. Rather than act at once, a press on a border, box or caption sends WM_SYSCOMMAND
 * to the window, and RunSystemCommand acts when that message gets its default handling.
 * RunSystemCommand does not ask whether a command is available; the press handlers do so before
 * they send one. SC_MOVE and SC_SIZE carry the held part in their low bits, which must be masked
 * off before a command is compared.
 */
#include "platform/user/frames/system_commands.h"

#include "platform/user/clipboard_sharing.h"
#include "platform/user/frames/dragging.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/frames/frame_painting.h"
#include "platform/user/frames/task_switching.h"
#include "platform/user/input.h"
#include "platform/user/input/mouse.h"
#include "platform/user/menus.h"
#include "platform/user/menus/menu_tracking.h"
#include "platform/user/queue/captured_input.h"
#include "platform/user/windows/painting.h"

namespace win16 {
namespace {

// Takes the bare command, since the cases compare it whole: SC_MOVE | HTCAPTION would fall to the
// default and pass. A maximized window can be neither moved nor sized.
bool StateAllows(const Window& window, WPARAM command) {
  const bool icon = window.has(WS_MINIMIZE), maximized = window.has(WS_MAXIMIZE);
  switch (command) {
    case SC_RESTORE:
      return icon || maximized;
    case SC_MOVE:
      return !maximized;
    case SC_SIZE:
      return window.has(WS_THICKFRAME) && !icon && !maximized;
    case SC_MINIMIZE:
      return window.has(WS_MINIMIZEBOX) && !icon;
    case SC_MAXIMIZE:
      return window.has(WS_MAXIMIZEBOX) && !maximized;
    case SC_CLOSE:
      return window.has(WS_SYSMENU);
    default:
      return true;
  }
}

// Checks at the moment of sending, as a menu or box loop may have run since the command was
// chosen.
void SendCommand(HWND window, WPARAM command) {
  if (IsCommandAvailable(window, command)) SendMessage(window, WM_SYSCOMMAND, command);
}

RECT BoxOnScreen(HWND window, int part) {
  return LayOutFrame(GetWindowRect(window), GetWindowLong(window, GWL_STYLE), GetWindowLong(window, GWL_EXSTYLE))
      .boxRect(part);
}

void ShowSystemMenu(HWND window, const RECT& anchor, MenuStart start) {
  const HMENU menu = GetSystemMenu(window);
  if (!menu) return;
  const MenuOutcome outcome = TrackMenu(menu, window, anchor, start);
  if (outcome.command) {
    // Posted, so that the loop is over and the capture released before the command runs.
    PostMessage(window, WM_SYSCOMMAND, *outcome.command);
  } else if (outcome.anchorDoubleClicked) {
    SendCommand(window, IsIconic(window) ? SC_RESTORE : SC_CLOSE);
  }
}

RECT SystemMenuAnchor(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (window && window->has(WS_MINIMIZE)) return (Region(window->rect) | GetWindowRect(window->iconTitle)).bounds();
  const RECT box = BoxOnScreen(handle, HTSYSMENU);
  // Without a system menu box, the menu hangs from an empty rectangle at the client area's origin.
  return box.empty() ? RectAt(ClientToScreen(handle, {}), {}) : box;
}

// Whether the button was let go over the box.
bool TrackBox(HWND handle, int part) {
  // Looks the record up on each pass instead of keeping a pointer, because the window may be gone
  // by then.
  const auto follow = [&] {
    const bool inside = BoxOnScreen(handle, part).contains(GetCursorPos());
    if (const Window* window = FindWindowRecord(handle)) PaintFrame(*window, inside ? part : HTNOWHERE);
    return inside;
  };
  CapturedInput input(handle);
  UpdateWindow(handle);  // A frame that is still due would be drawn over the pressed box.
  bool inside = follow();
  while (const auto message = input.next()) {
    // The release does not read the cursor again; `inside` comes from the first look or from the
    // message before.
    if (message->message == WM_LBUTTONUP) return inside;
    inside = follow();
  }
  return false;
}

void OnBoxPressed(HWND window, int part) {
  const WPARAM command = CommandOfBox(window, part);
  if (!IsCommandAvailable(window, command)) return;
  const bool clicked = TrackBox(window, part);
  // A release over the box leaves it painted as pressed, so the frame is redrawn whatever the
  // outcome.
  InvalidateFrame(window);
  if (clicked) SendCommand(window, command);
}

void OnCaptionPressed(HWND window) {
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const WPARAM toggle = IsIconic(window) || IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
  // When the toggle is not available, a double click goes on to start a move like a single press.
  if (IsDoubleClick() && IsCommandAvailable(window, toggle)) return SendCommand(window, toggle);
  // HTCAPTION makes the low bits nonzero, which tells RunSystemCommand that the mouse button is
  // held.
  if (IsCommandAvailable(window, SC_MOVE)) SendMessage(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION);
}

// The low bits of SC_MOVE and SC_SIZE name the part that the mouse holds; a menu leaves them 0.
void Move(HWND window, bool byMouse) {
  const bool dragged = DragWindow(window, HTCAPTION, byMouse ? DragStart::ButtonHeld : DragStart::FromMenu);
  // A press on an icon that never became a drag counts as a click, which opens its menu.
  if (!dragged && IsIconic(window)) ShowSystemMenu(window, SystemMenuAnchor(window), MenuStart::Mouse);
}

void Size(HWND window, int heldPart) {
  if (heldPart == 0) {
    // No part is held when the command comes from a menu, so the bottom right corner is the one to
    // drag.
    DragWindow(window, HTBOTTOMRIGHT, DragStart::FromMenu);
  } else {
    // Undoes the numbering of OnFramePressed: HTLEFT is 10 and HTBOTTOM 15, so HTBOTTOM arrives as
    // 6, and 10 + 6 - 1 gives 15 again.
    DragWindow(window, HTLEFT + heldPart - 1, DragStart::ButtonHeld);
  }
}

}  // namespace

bool IsCommandAvailable(HWND handle, WPARAM command) {
  const Window* window = FindWindowRecord(handle);
  // A command that the system menu does not hold has no state; it counts as 0 and so as not
  // greyed.
  return window && StateAllows(*window, command) &&
         !(GetMenuState(window->systemMenu, command, MF_BYCOMMAND).value_or(0) & MF_GRAYED);
}

WPARAM CommandOfBox(HWND window, int part) {
  if (part == HTCLOSE) return SC_CLOSE;
  if (part == HTMINBUTTON) return SC_MINIMIZE;
  return IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
}

void RunSystemCommand(HWND window, WPARAM command) {
  const int detail = command & ~kSystemCommandMask;
  switch (command & kSystemCommandMask) {
    case SC_MOVE:
      return Move(window, detail != 0);
    case SC_SIZE:
      return Size(window, detail);
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      return;
    case SC_MAXIMIZE:
      // Programs learn that an icon has been opened from SC_RESTORE alone.
      if (IsIconic(window)) SendMessage(window, WM_SYSCOMMAND, SC_RESTORE);
      ShowWindow(window, SW_SHOWMAXIMIZED);
      return;
    case SC_RESTORE:
      ShowWindow(window, SW_RESTORE);
      return;
    case SC_CLOSE:
      SendMessage(window, WM_CLOSE);
      return;
    case SC_KEYMENU:
      return ShowSystemMenu(window, SystemMenuAnchor(window), MenuStart::Keyboard);
    case SC_TASKLIST:
      return ShowTaskList(window, SystemMenuAnchor(window));
    default:
      return;
  }
}

void OnFramePressed(HWND window, int part) {
  if (part == HTCAPTION) {
    OnCaptionPressed(window);
  } else if (part == HTSYSMENU) {
    ShowSystemMenu(window, SystemMenuAnchor(window), MenuStart::Mouse);
  } else if (part == HTMINBUTTON || part == HTMAXBUTTON || part == HTCLOSE) {
    OnBoxPressed(window, part);
  } else if (part >= HTLEFT && part <= HTBOTTOMRIGHT && IsCommandAvailable(window, SC_SIZE)) {
    // Adding 1 keeps HTLEFT from becoming 0, which would read as a command from a menu.
    SendMessage(window, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE | (part - HTLEFT + 1)));
  }
}

void OnFrameRightPressed(HWND window, int part) {
  if (part == HTCAPTION || part == HTSYSMENU) ShowSystemMenu(window, RectAt(GetCursorPos(), {1, 1}), MenuStart::Mouse);
}

// What opens a loop is posted, so that the caller can finish with the key first.
void OnSystemKey(HWND window, WPARAM key) {
  // The key may have gone to a child, but these commands concern the frame round it.
  const HWND top = TopLevelOf(window);
  switch (key) {
    case VK_F4:
      if (IsCommandAvailable(top, SC_CLOSE)) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE);
      return;
    case VK_SPACE:
      PostMessage(top, WM_SYSCOMMAND, SC_KEYMENU);
      return;
    case VK_TAB:
    case VK_F6:
      return SwitchToNextWindow(Icons::Skip);
    case VK_ESCAPE:
      return SwitchToNextWindow(Icons::Visit);
    case VK_SNAPSHOT:
      return CopyWindowPicture(top);
    default:
      return;
  }
}

}  // namespace win16
