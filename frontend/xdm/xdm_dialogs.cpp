/*
 * Runs both dialogs and turns their messages into calls on the login code, which calls back here
 * to list hosts, report failures and close windows. The state is in two globals, where an empty
 * handle means that the dialog is closed. The host dialog sets its handle in WM_INITDIALOG and
 * clears it in WM_NCDESTROY, while the status dialog's handle is kept by the functions that open
 * and close it. A message loop has to offer its messages to IsXdmDialogMessage first, or the
 * keyboard will not work in the dialogs as users expect.
 */
#include "frontend/xdm/xdm_dialogs.h"

#include <utility>
#include <vector>

#include "frontend/help.h"
#include "frontend/program.h"
#include "frontend/settings.h"
#include "frontend/xdm/xdm_login.h"
#include "include/dialog_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/os/frontend_hooks.h"
#include "server/os/log.h"

namespace quorix {

using namespace win16;
using namespace xdm_box;

namespace {

constexpr size_t kMaxHostLength = 127;
constexpr LPARAM kWholeText = MAKELPARAM(0, 32767);

struct XdmBox {
  HWND hwnd;
  HFONT listFont;
  std::vector<NamedHost> listed;
  std::optional<NamedHost> chosen;  // Two hosts may have one name, so the name in the field is not enough.
};

XdmBox box;
HWND statusDialog;

std::string HostField(int control) { return GetDlgItemText(box.hwnd, control, kMaxHostLength); }

void SelectAndFocus(int control) {
  SendDlgItemMessage(box.hwnd, control, EM_SETSEL, 0, kWholeText);
  SetFocus(GetDlgItem(box.hwnd, control));
}

FindMethod CheckedMethod() {
  return IsDlgButtonChecked(box.hwnd, kBroadcast) ? FindMethod::Broadcast : FindMethod::Indirect;
}

void ShowMethod(FindMethod method) {
  CheckRadioButton(box.hwnd, kBroadcast, kIndirect, method == FindMethod::Broadcast ? kBroadcast : kIndirect);
  EnableWindow(GetDlgItem(box.hwnd, kIndirectHost), method == FindMethod::Indirect);
}

// A fixed pitch lines the statuses up under their heading.
void SetListFont() {
  const HFONT first{static_cast<uint16_t>(SendDlgItemMessage(box.hwnd, kHostList, WM_GETFONT))};
  // WM_GETFONT gives null for a control that uses the system font, and the description then starts
  // out blank.
  LOGFONT font = GetObject(first).value_or(LOGFONT{});
  font.lfWeight = FW_NORMAL;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  font.lfFaceName = "Courier New";
  box.listFont = CreateFontIndirect(font);
  SendDlgItemMessage(box.hwnd, kHostList, WM_SETFONT, box.listFont.value);
}

void InitXdmBox(HWND dialog) {
  // The handle has to be in place before the calls below, since the helpers reach the controls
  // through box.hwnd. This also drops the hosts and the choice of an earlier dialog.
  box = {.hwnd = dialog};
  SetListFont();
  SetDlgItemText(dialog, kHost, startupSettings.directHost.name);
  SetDlgItemText(dialog, kIndirectHost, startupSettings.indirectHost.name);
  ShowMethod(xdmFindMethod);
  CenterWindow(dialog);
  if (!HelpFileAvailable) ShowWindow(GetDlgItem(dialog, kHelp), SW_HIDE);
  SetHelpDialog(HelpContext::XdmLogin, dialog);
}

void Choose(LRESULT position) {
  // LB_GETCURSEL gives -1 when nothing is selected. Positions index box.listed directly, so the
  // list box must keep its lines in the order in which they were added.
  if (position < 0 || position >= std::ssize(box.listed)) return;
  box.chosen = box.listed[position];
  SetDlgItemText(box.hwnd, kHost, box.chosen->name);
}

void OnConnect() {
  if (RefuseLoginForSession()) return;
  xdmFindMethod = CheckedMethod();
  // A new name is stored without an address, so that the old relay's address is not used for it.
  // An unchanged name keeps the address already found.
  if (const std::string relay = HostField(kIndirectHost); relay != startupSettings.indirectHost.name) {
    startupSettings.indirectHost = {.name = relay};
  }
  const std::string name = HostField(kHost);
  // The choice counts only while the field still holds its name. Once the user types another, that
  // name is resolved instead.
  if (box.chosen && box.chosen->name == name) return ConnectToListedHost(*box.chosen);
  ConnectToHost(name);
}

void OnCancel() {
  CancelXdmLogin();
  CloseXdmBox();
}

bool OnCommand(WPARAM control, int notice) {
  switch (control) {
    case kHost:
      // The edit control's own notices are not zero, so typing does not select the text again.
      if (notice == 0) SendDlgItemMessage(box.hwnd, kHost, EM_SETSEL, 0, kWholeText);
      break;
    case kConnect:
      OnConnect();
      break;
    case kCancel:
    case IDCANCEL:
      OnCancel();
      break;
    case kHelp:
      ShowHelp(HelpContext::XdmLogin);
      break;
    case kFindHosts:
      if (CheckedMethod() == FindMethod::Broadcast) {
        FindHostsBroadcast();
      } else {
        FindHostsVia(HostField(kIndirectHost));
      }
      break;
    case kHostList:
      Choose(SendDlgItemMessage(box.hwnd, kHostList, LB_GETCURSEL));
      // Choose has already put the host in the field, which is where OnConnect reads it.
      if (notice == LBN_DBLCLK) OnConnect();
      break;
    case kBroadcast:
      ShowMethod(FindMethod::Broadcast);
      break;
    case kIndirect:
      ShowMethod(FindMethod::Indirect);
      SelectAndFocus(kIndirectHost);
      break;
    default:
      return false;
  }
  return true;
}

bool XdmBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitXdmBox(dialog);
      return true;
    case WM_CLOSE:
      OnCancel();
      return true;
    case WM_COMMAND:
      // In 16-bit Windows the control is all of wParam, and the notice is the high word of lParam.
      return OnCommand(wParam, HIWORD(lParam));
    case WM_NCDESTROY:
      // By WM_NCDESTROY the list box is gone, so its font is no longer in use. Emptying the box
      // here marks the dialog as closed, whichever way it was destroyed.
      DeleteObject(std::exchange(box, {}).listFont);
      return false;
    default:
      return false;
  }
}

bool XdmAbortDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    return true;
  }
  if (message != WM_CLOSE && (message != WM_COMMAND || wParam != IDCANCEL)) return false;
  CancelXdmLogin();
  CloseXdmStatusDialog();
  return true;
}

void ReportHostNotFound(StringId caption, int control) {
  if (!box.hwnd) return;
  MessageBox(box.hwnd, ResString(StringId::HostNotFound), ResString(caption), MB_ICONEXCLAMATION);
  // MessageBox dispatches messages while it is up, so the dialog may have closed in the meantime.
  if (box.hwnd) SelectAndFocus(control);
}

void ReportSessionRunning(StringId caption) {
  MessageBox(box.hwnd, ResString(StringId::XdmSessionRunning), ResString(caption), MB_ICONEXCLAMATION);
}

}  // namespace

bool RaiseXdmDialog() {
  const HWND open = statusDialog ? statusDialog : box.hwnd;
  if (open) BringWindowToTop(open);
  return static_cast<bool>(open);
}

void OpenXdmBox() {
  // The result is not needed, because InitXdmBox has stored the handle before this call returns.
  if (!box.hwnd) CreateDialogParam(ProgramInstance, kTemplate, {}, XdmBoxDlgProc);
}

void PressFindHosts() {
  // Posted rather than sent, so the search starts from the message loop after the caller has
  // returned.
  if (box.hwnd) PostMessage(box.hwnd, WM_COMMAND, kFindHosts);
}

void ShowWillingHosts(std::span<const WillingHost> hosts) {
  if (!box.hwnd) return;
  // The records and the lines are cleared and refilled together to keep their positions equal.
  // box.chosen is a copy and outlives this.
  box.listed.clear();
  SendDlgItemMessage(box.hwnd, kHostList, LB_RESETCONTENT);
  for (const WillingHost& entry : hosts) {
    box.listed.push_back(entry.host);
    SendDlgItemMessage(box.hwnd, kHostList, LB_ADDSTRING, 0, entry.line);
  }
  // A lone host is put in the field without a click. When a second one answers, the first stays
  // chosen until the user picks another.
  if (hosts.size() == 1) Choose(0);
}

void ReportDirectHostNotFound() { ReportHostNotFound(StringId::XdmLoginError, kHost); }

void ReportIndirectHostNotFound() { ReportHostNotFound(StringId::XdmFindHostsError, kIndirectHost); }

void ReportLoginRefusedForSession() { ReportSessionRunning(StringId::XdmLoginError); }

void ReportSearchRefusedForSession() { ReportSessionRunning(StringId::XdmFindHostsError); }

void CloseXdmBox() {
  // The handle is left alone here, since DestroyWindow leads to WM_NCDESTROY, which clears it.
  if (box.hwnd) DestroyWindow(box.hwnd);
}

void OpenXdmStatusDialog(std::string_view host) {
  if (!statusDialog) statusDialog = CreateDialogParam(ProgramInstance, xdm_abort_box::kTemplate, {}, XdmAbortDlgProc);
  SetDlgItemText(statusDialog, xdm_abort_box::kHost, host);
}

void ReportXdmFailure(std::string_view text, StringId caption) {
  CloseXdmStatusDialog();
  MessageBox(box.hwnd, text, ResString(caption), MB_ICONEXCLAMATION);
}

void CloseXdmStatusDialog() {
  // XdmAbortDlgProc does not clear this handle, so it is emptied here, before the window goes.
  if (statusDialog) DestroyWindow(std::exchange(statusDialog, {}));
}

bool IsXdmDialogMessage(const MSG& message) {
  return (box.hwnd && IsDialogMessage(box.hwnd, message)) || (statusDialog && IsDialogMessage(statusDialog, message));
}

}  // namespace quorix
