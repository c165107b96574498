/*
 * Finds the topic for F1 and opens the help file at it. The message filter hook sees keys pressed
 * in dialogs and menus, works out the topic from the window concerned, and posts it to the control
 * window, which calls ShowHelp. For menus the topic is the one that TrackMenuHelpContext noted at
 * the last selection; for dialogs it is the one under which SetHelpDialog entered the window.
 */
#include "frontend/help.h"

#include <map>
#include <optional>

#include "frontend/control/control_menu.h"
#include "frontend/control/control_window.h"
#include "frontend/program.h"
#include "platform/kernel/files.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"

namespace quorix {

using namespace win16;

bool HelpFileAvailable = false;

namespace {

HHOOK HelpMsgFilterHookHandle;
HelpContext CurrentHelpContext = HelpContext::Index;  // Of the highlighted menu item.
std::map<HelpContext, HWND> helpDialogs;

std::filesystem::path HelpFilePath() { return ResolvePath("winqorix.hlp", GetModuleDirectory()); }

HelpContext ControlMenuContext(WPARAM command, uint16_t flags) {
  // Tested first, since for an item that opens a popup wParam does not hold a command number.
  if (flags & MF_POPUP) return HelpContext::Applications;
  if (IsApplicationCommand(command)) return HelpContext::ApplicationEntry;
  switch (command) {
    case kAboutCommand:
      return HelpContext::About;
    case kStarterCommand:
      return HelpContext::Starter;
    case kXdmLoginCommand:
      return HelpContext::XdmLogin;
    case kControlPanelCommand:
      return HelpContext::ControlPanel;
    case kTraceCommand:
      return HelpContext::Trace;
    case kAppManagerCommand:
      return HelpContext::AppManager;
    case kExtendedScreenCommand:
      return HelpContext::ExtendedScreen;
    case kHelpCommand:
      return HelpContext::Help;
    case kSnapshotCommand:
      return HelpContext::Snapshot;
    case SC_MOVE:
      return HelpContext::Move;
    case SC_CLOSE:
      return HelpContext::Close;
    case SC_TASKLIST:
      return HelpContext::SwitchTo;
    default:
      return HelpContext::Index;
  }
}

// A null outer window matches nothing, so a topic whose dialog has closed can stay in the map with
// a null handle.
bool IsWithin(HWND hwnd, HWND outer) { return outer && (hwnd == outer || IsChild(outer, hwnd)); }

std::optional<HelpContext> ContextOfWindow(HWND hwnd) {
  if (IsWithin(hwnd, winControlHwnd)) return CurrentHelpContext;
  for (const auto& [context, dialog] : helpDialogs) {
    if (IsWithin(hwnd, dialog)) return context;
  }
  // Index doubles as the resting value when no menu item is highlighted, so F1 in an unknown
  // dialog then shows nothing.
  if (CurrentHelpContext == HelpContext::Index) return std::nullopt;
  return CurrentHelpContext;
}

bool IsHelpKey(const MSG& message) {
  return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam == VK_F1;
}

LRESULT HelpMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  if ((code != MSGF_DIALOGBOX && code != MSGF_MENU) || !IsHelpKey(FromLParam<const MSG>(lParam))) {
    return CallNextHookEx(HelpMsgFilterHookHandle, code, wParam, lParam);
  }
  if (const auto context = ContextOfWindow(FromLParam<const MSG>(lParam).hwnd)) {
    // Posted and not called directly, so that the hook returns before the help program is started.
    PostMessage(winControlHwnd, UM_HELP_CONTEXT, static_cast<WPARAM>(*context));
  }
  // Zero lets the dialog or menu go on to handle the key itself.
  return 0;
}

}  // namespace

// Has to run before the control menu and the panner are built, because both leave out their help
// command when the flag is false.
void CheckHelpFile() { HelpFileAvailable = CanAccess(HelpFilePath(), FileAccess::Exists); }

void ShowHelp(HelpContext context) {
  if (!HelpFileAvailable) return;
  const unsigned command = context == HelpContext::Index ? HELP_INDEX : HELP_CONTEXT;
  WinHelp(winControlHwnd, HelpFilePath(), command, static_cast<uint32_t>(context));
}

void InstallHelpHook() { HelpMsgFilterHookHandle = SetWindowsHookEx(WH_MSGFILTER, HelpMsgFilterHook); }

void SetHelpDialog(HelpContext context, HWND dialog) { helpDialogs[context] = dialog; }

void TrackMenuHelpContext(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const uint16_t flags = LOWORD(lParam);
  const HMENU menu{HIWORD(lParam)};
  // A closing menu reports these flags without a menu handle. Going back to Index keeps a later F1
  // from showing the topic of the last highlighted item.
  if (flags == kMenuClosedFlags && !menu) {
    CurrentHelpContext = HelpContext::Index;
  } else if (hwnd == winControlHwnd) {
    CurrentHelpContext = ControlMenuContext(wParam, flags);
  } else {
    // Outside the control window topics are not told apart by item: the panner's menu has one and
    // the other windows' menus share another.
    CurrentHelpContext = hwnd == PannerHwnd() ? HelpContext::PannerMenu : HelpContext::WindowMenu;
  }
}

}  // namespace quorix
