// The message pump, and the switchboard for every window of the shared class.

#include <algorithm>
#include <cstdlib>

#include "platform/net/driver_interface.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/input/keyboard.h"
#include "server/ddx/win/input/mouse.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/screen/palettes.h"
#include "server/ddx/win/screen/screen.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/messages.h"
#include "server/ddx/win/windows/root_timer.h"
#include "server/dix/clients.h"
#include "server/os/dispatch_state.h"
#include "server/os/display_hooks.h"
#include "server/os/log.h"
#include "server/os/network/driver.h"

namespace quorix {
namespace {

using namespace win16;

// Consent to end the session, kept from WM_QUERYENDSESSION until WM_ENDSESSION uses it up.
bool sessionMayEnd = false;

// As in the other groups below, an empty answer means that the message is still open and goes on
// to the next group, while 0 is an answer and ends the search.
MessageAnswer OnKeyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      winOnKeyDown(hwnd, message, wParam, lParam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      winOnKeyUp(wParam, lParam);
      return 0;
    case WM_DEADCHAR:
      winOnDeadChar(lParam);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      winOnChar(wParam);
      // Alt+Enter is handed on after winOnChar has seen it, so that default processing gets it
      // too.
      return message == WM_SYSCHAR && wParam == '\r' ? MessageAnswer() : 0;
    default:
      return std::nullopt;
  }
}

MessageAnswer OnMouseMessage(HWND hwnd, UINT message, WPARAM keys) {
  switch (message) {
    case WM_MOUSEMOVE:
      // The pointer is read in screen coordinates, which do not depend on the window that got the
      // message.
      winOnMouseMove(GetCursorPos(), keys);
      AutoDragMouseMove(hwnd, GetCursorPos());
      return 0;
    case WM_LBUTTONDOWN:
      winOnButtonDown(MouseButton::Left, keys);
      return 0;
    case WM_MBUTTONDOWN:
      winOnButtonDown(MouseButton::Middle, keys);
      return 0;
    case WM_RBUTTONDOWN:
      winOnButtonDown(MouseButton::Right, keys);
      return 0;
    case WM_LBUTTONUP:
      winOnButtonUp(MouseButton::Left, keys);
      return 0;
    case WM_MBUTTONUP:
      winOnButtonUp(MouseButton::Middle, keys);
      return 0;
    case WM_RBUTTONUP:
      winOnButtonUp(MouseButton::Right, keys);
      return 0;
    default:
      return std::nullopt;
  }
}

MessageAnswer OnPlacementMessage(HWND hwnd, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_MOVE:
      // MAKEPOINT keeps the sign, which a window left of or above the screen needs; the sizes
      // below are unsigned words.
      winOnMove(hwnd, MAKEPOINT(lParam));
      return 0;
    case WM_SIZE:
      winOnSize(hwnd, {LOWORD(lParam), HIWORD(lParam)});
      return 0;
    case WM_GETMINMAXINFO:
      winOnGetMinMaxInfo(hwnd, FromLParam<MINMAXINFO>(lParam));
      return 0;
    case WM_WINDOWPOSCHANGING:
      // The structure belongs to the sender and is edited in place, which is how the restrictions
      // reach Windows.
      winOnWindowPosChanging(FromLParam<WINDOWPOS>(lParam));
      return 0;
    case WM_WINDOWPOSCHANGED:
      winOnWindowPosChanged(FromLParam<const WINDOWPOS>(lParam));
      // Must stay unanswered: DefWindowProc sends WM_MOVE and WM_SIZE from this message, and
      // without them winOnMove and winOnSize would not run.
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

MessageAnswer OnActivationMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      winOnActivate(hwnd, wParam, HWND{LOWORD(lParam)});
      return std::nullopt;
    case WM_MOUSEACTIVATE:
      // MA_NOACTIVATE leaves the window inactive but still lets the click through as a button
      // message.
      return winActivatesOnClick(hwnd) ? MessageAnswer() : MA_NOACTIVATE;
    case WM_SETFOCUS:
      winOnSetFocus(hwnd);
      return 0;
    case WM_KILLFOCUS:
      // wParam is the window that gains the focus. Between two of the server's own windows the
      // keys stay down, as their releases will still arrive here.
      if (!IsServerHwnd(HWND{wParam})) winReleaseAllKeys();
      return std::nullopt;
    case WM_QUERYNEWPALETTE:
      return winPaletteDevice ? MessageAnswer(winRealizeColormapPalette(hwnd)) : std::nullopt;
    case WM_PALETTECHANGED:
      if (winPaletteDevice) winRealizeDefaultPalette(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      winOnSysCommand(hwnd, wParam);
      return std::nullopt;
    case WM_CLOSE:
      winOnClose(hwnd);
      // Answered here, since DefWindowProc would destroy the window at once.
      return 0;
    default:
      return std::nullopt;
  }
}

void OnEndSession(bool ending) {
  // The consent is cleared even when the session does not end after all, so the next attempt asks
  // the user again.
  if (!std::exchange(sessionMayEnd, false) || !ending) return;
  AbortDDX();
  std::exit(EXIT_SUCCESS);
}

MessageAnswer OnOtherMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      winOnPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Clients repaint their windows.
    case WM_QUERYDRAGICON:
      return winOnQueryDragIcon(hwnd).value;
    case WM_TIMER:
      winOnTimer();
      return 0;
    case WM_NCMOUSEMOVE:
      AutoDragMouseMove(hwnd, GetCursorPos());
      return std::nullopt;
    case WM_MENUSELECT:
      TrackMenuHelpContext(hwnd, wParam, lParam);
      return 0;
    case WM_QUERYENDSESSION:
      // Once given, consent is not asked for again by a repeated query. A refusal returns 0, which
      // is still an answer and tells Windows to call off the shutdown.
      return sessionMayEnd = sessionMayEnd || winConfirmExit();
    case WM_ENDSESSION:
      OnEndSession(wParam);
      return 0;
    case UM_NETDRV_NOTIFY:
    case UM_NETDRV_NOTIFY2:
      NetDrvMessageProc(hwnd.value, message, wParam, lParam);
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Offers the message to the panner and then to one group after another until one answers. If the
// panner leaves it, WM_CLOSE passes the mouse, key and placement groups and is answered by
// OnActivationMessage.
LRESULT winWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageAnswer answer = PannerWndProc(hwnd, message, wParam, lParam);
  if (!answer) answer = OnMouseMessage(hwnd, message, wParam);
  if (!answer) answer = OnKeyMessage(hwnd, message, wParam, lParam);
  if (!answer) answer = OnPlacementMessage(hwnd, message, lParam);
  if (!answer) answer = OnActivationMessage(hwnd, message, wParam, lParam);
  if (!answer) answer = OnOtherMessage(hwnd, message, wParam, lParam);
  if (answer) return *answer;

  const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
  // For these two messages DefWindowProc may run its own loop until a drag or a menu ends, and
  // keys let go meanwhile do not come through OnKeyMessage. They can be released only after it
  // returns.
  if (message == WM_NCLBUTTONDOWN || message == WM_SYSCOMMAND) winReleaseLiftedKeys();
  return result;
}

void PumpMessages() {
  while (const std::optional<MSG> message = PeekMessage(PM_REMOVE)) {
    // A message that a dialog has taken is already handled; dispatching it as well would handle it
    // twice.
    if (IsXdmDialogMessage(*message) || IsStarterDialogMessage(*message)) continue;
    if (message->message == WM_QUIT) GiveUp();
    TranslateMessage(*message);
    DispatchMessage(*message);
  }
}

void WaitAndPumpMessages() {
  // Sleeps only on an empty queue, so a message that is already there is pumped without delay.
  if (!PeekMessage(PM_NOREMOVE)) WaitMessage();
  PumpMessages();
}

bool winConfirmExit() {
  // Empty places, the server's own client and clients that are gone but retain their resources do
  // not count. If no other is left, the answer is yes without a question.
  const auto running = [](const ClientRec* client) { return client && client != serverClient && !client->clientGone; };
  if (std::ranges::none_of(clients, running)) return true;
  const std::string text = ResString(StringId::ApplicationsStillRunning) + ResString(StringId::ShutDownAnyway);
  const std::string caption = ResString(StringId::Shutdown) + " " + ResString(StringId::ProductName) + " ?";
  MessageBeep(MB_ICONQUESTION);
  // The box has no owner, so MB_TASKMODAL is what blocks the server's other windows while it is
  // up. Anything but OK, a box that could not be shown included, counts as a refusal.
  return MessageBox({}, text, caption, MB_TASKMODAL | MB_ICONQUESTION | MB_OKCANCEL) == IDOK;
}

}  // namespace quorix
