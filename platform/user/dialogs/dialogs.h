// Dialogs made from the program's templates, and the ready-made ones: the message box, Save As and the help window.
// Texts are Latin-1.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_DIALOGS_H
#define QUORIX_PLATFORM_USER_DIALOGS_DIALOGS_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/handles.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/messages.h"

namespace win16 {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_ICONSTOP = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;

// Also writes the text to standard error. While nobody is watching, it answers with its default button;
// a question whose last viewer leaves is cancelled.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned style);

// Template styles, beside the WS_ ones. Dialogs open in the middle of the screen. A modeless one shows itself only
// when its template has WS_VISIBLE.
constexpr uint32_t DS_MODALFRAME = 0x0080;

// True for a message it has dealt with; WM_PAINT comes after the background is painted.
// To WM_INITDIALOG, true asks for the focus to go to the first control.
using DLGPROC = std::function<bool(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)>;

// Returns what EndDialog was given; IDCANCEL when nobody is watching any more or the program is told to quit first;
// -1 without such a template.
int DialogBox(HINSTANCE instance, std::string_view templateName, HWND owner, DLGPROC procedure);
void EndDialog(HWND dialog, int result);
// `parameter` is the lParam of WM_INITDIALOG.
HWND CreateDialogParam(HINSTANCE instance, std::string_view templateName, HWND owner, DLGPROC procedure,
                       LPARAM parameter = 0);

// Deals with any message for the dialog or its controls. Tab, the arrows and mnemonics move the focus; Enter sends the
// default button's command and Escape IDCANCEL.
bool IsDialogMessage(HWND dialog, const MSG& message);

HWND GetDlgItem(HWND dialog, int id);
std::string GetDlgItemText(HWND dialog, int id, size_t maxLength = std::string::npos);
void SetDlgItemText(HWND dialog, int id, std::string_view text);
LRESULT SendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
// For the messages whose lParam is a text.
LRESULT SendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam, const std::string& text);
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkedId);
bool IsDlgButtonChecked(HWND dialog, int id);

constexpr uint32_t OFN_HIDEREADONLY = 0x0004;
constexpr uint32_t OFN_SHOWHELP = 0x0010;
constexpr uint32_t OFN_ENABLEHOOK = 0x0020;
constexpr uint32_t OFN_CREATEPROMPT = 0x2000;  // A new file is what saving expects, so nothing is asked.

// The name of the registered message that the Help button sends to the owner.
constexpr std::string_view HELPMSGSTRING = "commdlg_help";

struct OPENFILENAME {
  HWND owner;
  std::string filterName;      // "Text Files (*.TXT)"
  std::string filterPattern;   // "*.TXT"
  std::filesystem::path file;  // The name offered at first, and the one chosen.
  std::string fileTitle;       // The chosen name without its folder.
  std::string title;
  std::string defaultExtension;  // Without the dot.
  uint32_t flags = 0;
  DLGPROC hook;  // Sees each message first; WM_INITDIALOG last.
};

// False when cancelled. Otherwise the chosen file's folder has become the current directory.
bool GetSaveFileName(OPENFILENAME& request);

constexpr unsigned HELP_CONTEXT = 1;
constexpr unsigned HELP_INDEX = 3;

// Shows a topic, or the index, of a help file (help_file.h gives the format) in the one help window. An unknown context
// shows the index. False when the file holds no topic.
bool WinHelp(HWND owner, const std::filesystem::path& file, unsigned command, uint32_t context);

// CTL3D. After Ctl3dAutoSubclass, dialogs are grey with sunken fields, where they would be white and flat.
bool Ctl3dRegister(HINSTANCE instance);
bool Ctl3dAutoSubclass(HINSTANCE instance);
bool Ctl3dUnregister(HINSTANCE instance);
bool Ctl3dColorChange();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_DIALOGS_H
