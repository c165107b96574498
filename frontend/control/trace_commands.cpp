/*
 * Starts and stops the recording of a trace from one menu item, whose text shows what the next
 * choice will do. TraceRunning decides which way ToggleTrace goes, and it changes together with
 * that text. The chosen path is kept between traces, both to name the file when a trace stops and
 * to preset the dialog.
 */
#include "frontend/control/trace_commands.h"

#include "frontend/control/control_menu.h"
#include "frontend/help.h"
#include "frontend/program.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/program_windows.h"
#include "server/os/log.h"
#include "server/os/trace.h"

namespace quorix {

using namespace win16;

namespace {

bool TraceRunning = false;
std::filesystem::path traceFile;  // The dialog opens with the last choice.

void SetTraceRunning(bool running) {
  TraceRunning = running;
  const std::string text = ResString(running ? StringId::StopTraceItem : StringId::StartTraceItem);
  // The item is replaced under its own number, so the command still reaches ToggleTrace.
  ModifyMenu(GetSystemMenu(winControlHwnd), kTraceCommand, MF_BYCOMMAND, kTraceCommand, text);
}

bool TraceDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  // Only the initialisation is of interest; false leaves every other message to the dialog's own
  // handling.
  if (message != WM_INITDIALOG) return false;
  SetHelpDialog(HelpContext::Trace, dialog);
  CenterWindow(dialog);
  return true;
}

void StartTrace() {
  // OFN_SHOWHELP makes the dialog send the registered help message to its owner, the control
  // window, which answers with the trace topic.
  OPENFILENAME request{
      .owner = winControlHwnd,
      .filterName = "Trace Files (*.CAP)",
      .filterPattern = "*.CAP",
      .file = traceFile,
      .title = ResString(StringId::SaveTraceAs),
      .defaultExtension = "CAP",
      .flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_CREATEPROMPT,
      .hook = TraceDialogHook,
  };
  const bool chosen = GetSaveFileName(request);
  // The dialog is gone, whether confirmed or cancelled, so its handle must no longer be matched
  // when F1 is pressed.
  SetHelpDialog(HelpContext::Trace, {});
  if (!chosen) return;

  traceFile = request.file;
  // The dialog has made the file's folder the current one.
  const CaptureStart result = OpenCaptureFile(request.fileTitle);
  // The flag and the menu text change only once the capture has really started; after a failure
  // the item still offers to start one.
  if (result == CaptureStart::Started) return SetTraceRunning(true);
  ErrorF("Cannot start a trace in \"%s\": %s\n", traceFile.c_str(),
         result == CaptureStart::AlreadyRunning ? "another trace is running" : "the file cannot be written");
}

void StopTrace() {
  SetTraceRunning(false);
  const std::string text = " " + ResString(StringId::TraceStopped) + " \"" + traceFile.filename().string() + "\". ";
  MessageBox({}, text, AfterProductName(StringId::Trace), MB_ICONINFORMATION);
  CloseCaptureFile();
}

}  // namespace

void ToggleTrace() {
  if (TraceRunning) {
    StopTrace();
  } else {
    StartTrace();
  }
}

}  // namespace quorix
