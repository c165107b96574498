#include "frontend/starter/session_windows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/program.h"
#include "frontend/starter/launch.h"
#include "include/dialog_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/process.h"
#include "platform/user/console.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"
#include "server/ddx/win/program_windows.h"

namespace quorix {

using namespace win16;

namespace {

constexpr LPARAM kEndOfText = MAKELPARAM(32767, 65535);

std::vector<HWND> outputWindows;
PasswordCallback postponedQuestion;

HFONT RshDataBoxFont() {
  static const HFONT font = CreateFontIndirect({
      .lfHeight = -12,
      .lfWeight = FW_MEDIUM,
      .lfOutPrecision = OUT_RASTER_PRECIS,
      .lfQuality = PROOF_QUALITY,
      .lfPitchAndFamily = FIXED_PITCH,
      .lfFaceName = "Terminal",
  });
  return font;
}

bool RshDataBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, const std::function<void()>& onClosed) {
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    SendDlgItemMessage(dialog, rsh_data_box::kOutput, WM_SETFONT, RshDataBoxFont().value);
    return true;
  }
  if (message == WM_CLOSE || (message == WM_COMMAND && (wParam == rsh_data_box::kClose || wParam == IDCANCEL))) {
    onClosed();
    std::erase(outputWindows, dialog);
    DestroyWindow(dialog);
    return true;
  }
  return false;
}

bool ReqPasswordDlgProc(HWND dialog, UINT message, WPARAM wParam, std::optional<std::string>& password) {
  using namespace password_box;
  if (message == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, kPassword, EM_LIMITTEXT, kMaxPasswordLength);
    CenterWindow(dialog);
    return true;
  }
  if (message != WM_COMMAND || (wParam != kOk && wParam != kCancel && wParam != IDCANCEL)) return false;
  if (wParam == kOk) password = GetDlgItemText(dialog, kPassword, kMaxPasswordLength);
  EndDialog(dialog, wParam);
  return true;
}

std::optional<std::string> RunPasswordPrompt() {
  std::optional<std::string> password;
  DialogBox(ProgramInstance, password_box::kTemplate, winControlHwnd,
            [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
              return ReqPasswordDlgProc(dialog, message, wParam, password);
            });
  return password;
}

void AskIfWatched(HWND, UINT, UINT timer, uint32_t) {
  if (!SomeoneIsWatching()) return;
  KillTimer({}, timer);
  AskPassword(std::exchange(postponedQuestion, nullptr));
}

}  // namespace

HWND OpenOutputWindow(std::function<void()> onClosed) {
  const HWND window =
      CreateDialogParam(ProgramInstance, rsh_data_box::kTemplate, {},
                        [onClosed = std::move(onClosed)](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
                          return RshDataBoxDlgProc(dialog, message, wParam, onClosed);
                        });
  if (window) outputWindows.push_back(window);
  return window;
}

void AppendOutput(HWND window, std::string_view text) {
  std::string shown;
  for (const char character : text) {
    if (character == '\n') shown += '\r';
    // A zero would end the text on its way to the control.
    if (character != '\0') shown += character;
  }
  SendDlgItemMessage(window, rsh_data_box::kOutput, EM_SETSEL, 0, kEndOfText);
  SendDlgItemMessage(window, rsh_data_box::kOutput, EM_REPLACESEL, 0, shown);
}

void ShowOutputStatus(HWND window, std::string_view status) {
  SetDlgItemText(window, rsh_data_box::kStatus, status);
  RedrawWindow(GetDlgItem(window, rsh_data_box::kStatus), RDW_UPDATENOW | RDW_NOCHILDREN);
}

bool IsOutputWindowMessage(const MSG& message) {
  const auto target = std::ranges::find_if(
      outputWindows, [&](HWND window) { return window == message.hwnd || IsChild(window, message.hwnd); });
  return target != outputWindows.end() && IsDialogMessage(*target, message);
}

void AskPassword(PasswordCallback onAnswer) {
  if (SomeoneIsWatching()) return onAnswer(RunPasswordPrompt());
  // Every server reset may repeat a start, and the user must not come back to a pile of prompts.
  if (const auto older = std::exchange(postponedQuestion, std::move(onAnswer))) return older(std::nullopt);
  ReportToTerminal("a remote start needs a password, and will ask for it when a viewer connects");
  SetTimer({}, 0, kViewerCheckMs, AskIfWatched);
}

void ShowStarterError(HWND owner, std::string_view text) {
  MessageBox(owner, text, AfterProductName(StringId::StartApplicationError), MB_OK);
}

}  // namespace quorix
