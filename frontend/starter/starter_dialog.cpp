#include "frontend/starter/starter_dialog.h"

#include <initializer_list>
#include <utility>

#include "frontend/command_line.h"
#include "frontend/control/companions.h"
#include "frontend/control/control_window.h"
#include "frontend/help.h"
#include "frontend/program.h"
#include "frontend/starter/app_list.h"
#include "frontend/starter/rsh_session.h"
#include "frontend/starter/session_windows.h"
#include "include/dialog_ids.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/os/log.h"

namespace quorix {

using namespace win16;
using namespace rsh_box;

namespace {

struct TextField {
  int control;
  std::string Launch::*value;
  size_t maxLength;
  std::optional<StringId> complaintIfEmpty;
};

constexpr TextField kTextFields[] = {
    {kHost, &Launch::host, kMaxHostLength, StringId::MustSpecifyHost},
    {kUser, &Launch::user, kMaxUserLength, StringId::MustSpecifyUser},
    {kPassword, &Launch::password, kMaxPasswordLength, std::nullopt},
    {kCommand, &Launch::command, kMaxCommandLength, StringId::MustSpecifyCommand},
};

HWND StarterDialogHwnd;
Launch StarterFields;  // What the dialog opens with.

const TextField* FirstMissingField(const Launch& launch) {
  for (const TextField& field : kTextFields) {
    if (field.complaintIfEmpty && (launch.*field.value).empty()) return &field;
  }
  return nullptr;
}

void FillList(HWND dialog, int list, std::initializer_list<StringId> choices, int chosen) {
  WPARAM count = 0;
  for (const StringId choice : choices) SendDlgItemMessage(dialog, list, CB_INSERTSTRING, count++, ResString(choice));
  SendDlgItemMessage(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(chosen >= 0 && chosen < count ? chosen : 0));
}

void InitStarterDialog(HWND dialog) {
  using enum StringId;
  CenterWindow(dialog);
  if (!HelpFileAvailable) ShowWindow(GetDlgItem(dialog, kHelp), SW_HIDE);
  FillList(dialog, kProtocol, {RshThenRexec, RexecThenRsh, RshOnly, RexecOnly},
           static_cast<int>(StarterFields.protocol));
  FillList(dialog, kOutputMode, {OutputIfReceived, OutputAlways, OutputNever}, static_cast<int>(StarterFields.output));
  for (const TextField& field : kTextFields) SetDlgItemText(dialog, field.control, StarterFields.*field.value);
}

Launch ReadStarterFields(HWND dialog) {
  Launch launch{
      .protocol = static_cast<RshProtocolChoice>(SendDlgItemMessage(dialog, kProtocol, CB_GETCURSEL)),
      .output = static_cast<RshOutputMode>(SendDlgItemMessage(dialog, kOutputMode, CB_GETCURSEL)),
  };
  for (const TextField& field : kTextFields)
    launch.*field.value = GetDlgItemText(dialog, field.control, field.maxLength);
  return launch;
}

void CloseStarterDialog() { DestroyWindow(std::exchange(StarterDialogHwnd, {})); }

void RememberAndClose(HWND dialog) {
  StarterFields = ReadStarterFields(dialog);
  CloseStarterDialog();
}

void StartFromStarterDialog(HWND dialog) {
  if (const TextField* missing = FirstMissingField(ReadStarterFields(dialog))) {
    ShowStarterError(dialog, ResString(*missing->complaintIfEmpty));
    SetFocus(GetDlgItem(dialog, missing->control));
    return;
  }
  RememberAndClose(dialog);
  StartRshSession(StarterFields);
}

void OpenAppManager(HWND dialog) {
  RememberAndClose(dialog);
  if (StarterFields.host.empty() && StarterFields.user.empty() && StarterFields.command.empty()) {
    LaunchAppManager();
    return;
  }
  WriteNewAppItem(StarterFields);
  if (const HWND running = LaunchAppManager(kStartAppOption)) PostMessage(running, UM_MANAGER_START);
}

bool OnCommand(HWND dialog, WPARAM control) {
  switch (control) {
    case kStart:
      StartFromStarterDialog(dialog);
      return true;
    case kManager:
      OpenAppManager(dialog);
      return true;
    case kCancel:
    case IDCANCEL:
      CloseStarterDialog();
      return true;
    case kHelp:
      ShowHelp(HelpContext::Starter);
      return true;
    default:
      return false;
  }
}

bool RshBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitStarterDialog(dialog);
      return true;
    case WM_CLOSE:
      RememberAndClose(dialog);
      return true;
    case WM_COMMAND:
      return OnCommand(dialog, wParam);
    default:
      return false;
  }
}

// There is one dialog at most: a new one replaces the old.
void ShowRshBox() {
  if (StarterDialogHwnd) CloseStarterDialog();
  StarterDialogHwnd = CreateDialogParam(ProgramInstance, kTemplate, {}, RshBoxDlgProc);
  SetHelpDialog(HelpContext::Starter, StarterDialogHwnd);
}

}  // namespace

void ShowStarterDialog() {
  if (!StarterDialogHwnd) return ShowRshBox();
  BringWindowToTop(StarterDialogHwnd);
}

void StartAppById(int32_t id) {
  Launch launch = ReadAppEntry(id);
  if (!FirstMissingField(launch)) return StartRshSession(std::move(launch));
  StarterFields = std::move(launch);
  ShowRshBox();
}

bool IsStarterDialogMessage(const MSG& message) {
  return (StarterDialogHwnd && IsDialogMessage(StarterDialogHwnd, message)) || IsOutputWindowMessage(message);
}

}  // namespace quorix
