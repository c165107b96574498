/*
 * Owns the control window's class and procedure. The procedure hands menu commands to the control
 * menu, help requests to the help code, and messages from other programs to the starter, the
 * application list or the serial login. It is also a link in the clipboard viewer chain, which it
 * joins on creation and leaves on destruction. CreateControlWindow registers the class, makes the
 * window, then builds the menu on it.
 */
#include "frontend/control/control_window.h"

#include "frontend/control/control_menu.h"
#include "frontend/help.h"
#include "frontend/serial_login.h"
#include "frontend/starter/starter_dialog.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/input/clipboard_bridge.h"
#include "server/ddx/win/program_windows.h"
#include "server/os/dispatch_state.h"
#include "server/os/frontend_hooks.h"
#include "server/os/version.h"

namespace quorix {

using namespace win16;

namespace {

constexpr std::string_view QuorixCtrlClass = "QuorixCtrlClass";
constexpr int kClientSide = 64;

UINT CommdlgHelpMessage;
// The next window in the clipboard viewer chain, null when we are the last.
HWND ClipboardNextViewer;

void CloseIfConfirmed() {
  // Refusing the confirmation leaves the window and the server as they are. A serial login is
  // ended before the server is told to give up.
  if (!winConfirmExit()) return;
  if (SerialLoginChosen()) EndSerialLogin();
  GiveUp();
}

void OnClipboardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWCLIPBOARD) {
    ClipboardChanged();
  } else if (HWND{wParam} == ClipboardNextViewer) {
    // The viewer after us is leaving, and the low word of lParam names the one behind it, which
    // becomes our neighbour.
    ClipboardNextViewer = {LOWORD(lParam)};
  }
  // Viewers further along hear of a change only if each one passes the message on.
  if (ClipboardNextViewer) SendMessage(ClipboardNextViewer, message, wParam, lParam);
}

LRESULT ControlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      ClipboardNextViewer = SetClipboardViewer(hwnd);
      break;
    case WM_DESTROY:
      ChangeClipboardChain(hwnd, ClipboardNextViewer);
      break;
    case WM_CLOSE:
      CloseIfConfirmed();
      break;
    // The zero returned below refuses the request to open the icon into a window.
    case WM_QUERYOPEN:
      break;  // It stays an icon.
    case WM_SYSCOLORCHANGE:
      Ctl3dColorChange();
      break;
    case WM_SYSCOMMAND:
      // Commands that are not ours, such as moving and closing, need DefWindowProc to take effect.
      return RunControlMenuCommand(wParam) ? 0 : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MENUSELECT:
      TrackMenuHelpContext(hwnd, wParam, lParam);
      break;
    case WM_DRAWCLIPBOARD:
    case WM_CHANGECBCHAIN:
      OnClipboardMessage(message, wParam, lParam);
      break;
    case UM_START_APP:
      StartAppById(static_cast<int32_t>(lParam));
      break;
    case UM_RELOAD_APPS:
      ReloadAppMenu();
      break;
    case UM_HELP_CONTEXT:
      ShowHelp(HelpContext{wParam});
      break;
    case UM_SERIAL_LOGIN:
      SerialLoginMessage();
      break;
    default:
      // The number of this message is assigned at run time, so it cannot be a case label. It comes
      // from the Help button of the trace file dialog.
      if (message != CommdlgHelpMessage) return DefWindowProc(hwnd, message, wParam, lParam);
      ShowHelp(HelpContext::Trace);
  }
  return 0;
}

bool RegisterControlClass() {
  return RegisterClass({
      .lpfnWndProc = ControlWndProc,
      .hIcon = LoadIcon(SerialLoginChosen() ? "SKWICON" : "ZALTICON"),
      .hCursor = LoadCursor(IDC_ARROW),
      .hbrBackground = GetStockObject(WHITE_BRUSH),
      .lpszClassName = QuorixCtrlClass,
  });
}

}  // namespace

bool CreateControlWindow() {
  if (!RegisterControlClass()) return false;
  // Registered before the window exists, so that the procedure can already compare with it.
  CommdlgHelpMessage = RegisterWindowMessage(HELPMSGSTRING);
  // The size adds the frame to a 64-pixel client square: with 1-pixel borders and a 20-pixel
  // caption it is 66 by 86.
  winControlHwnd = CreateWindow({
      .className = QuorixCtrlClass,
      .title = kProductName,
      .style = WS_MINIMIZE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      .size = {2 * GetSystemMetrics(SM_CXBORDER) + kClientSide,
               2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + kClientSide},
  });
  if (!winControlHwnd) return false;
  // The menu code works on winControlHwnd, so the handle must be set by now.
  BuildControlMenu();
  ShowWindow(winControlHwnd, SW_MINIMIZE);
  ShowWindow(winControlHwnd, SW_SHOW);
  UpdateWindow(winControlHwnd);
  return true;
}

}  // namespace quorix
