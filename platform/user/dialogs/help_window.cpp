// WinHelp: one window with the index at the left and the chosen topic at the right.

#include <algorithm>

#include "platform/kernel/files.h"
#include "platform/user/dialogs/dialog_window.h"
#include "platform/user/dialogs/help_file.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

enum ControlId { kLabel = -1, kIndex = 100, kTitle, kText };

constexpr std::string_view kCaption = "Help";

// The one help window and its topics. Rows of the list box and topics share their order, so one
// index serves both.
struct {
  HWND window;
  std::vector<HelpTopic> topics;
} help;

DialogTemplate Design() {
  return {.caption = kCaption,
          .width = 380,
          .height = 220,
          .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
          .controls = {{"static", "&Index:", kLabel, 8, 7, 120, 9, SS_LEFT},
                       {"listbox", "", kIndex, 8, 18, 120, 174, 0},
                       {"static", "", kTitle, 136, 7, 236, 9, SS_NOPREFIX},
                       {"edit", "", kText, 136, 18, 236, 174, ES_MULTILINE | ES_READONLY},
                       {"button", "Close", IDCANCEL, 322, 199, 50, 14, BS_DEFPUSHBUTTON}}};
}

// The index must be below the number of topics.
void ShowTopic(size_t index) {
  SendDlgItemMessage(help.window, kIndex, LB_SETCURSEL, static_cast<WPARAM>(index));
  SetDlgItemText(help.window, kTitle, help.topics[index].title);
  SetDlgItemText(help.window, kText, help.topics[index].text);
}

bool HelpProcedure(HWND window, UINT message, WPARAM id, LPARAM) {
  if (message == WM_COMMAND && id == kIndex) ShowTopic(SendDlgItemMessage(window, kIndex, LB_GETCURSEL));
  // The Close button and Escape both arrive as IDCANCEL.
  if (message == WM_COMMAND && id == IDCANCEL) DestroyWindow(window);
  // Forgetting the window makes the next WinHelp open a new one.
  if (message == WM_DESTROY) help = {};
  return message == WM_INITDIALOG;
}

// An unknown context falls back to topic 0, and without one to the first. With contexts 5, 0, 9,
// asking for 7 gives index 1. The list must not be empty.
size_t TopicIndex(uint32_t context) {
  const auto topic = std::ranges::find(help.topics, context, &HelpTopic::context);
  if (topic != help.topics.end()) return topic - help.topics.begin();
  return context == 0 ? 0 : TopicIndex(0);
}

}  // namespace

// The window has no owner, so that it can be used while a modal dialog has disabled the one that asked.
bool WinHelp(HWND, const std::filesystem::path& file, unsigned command, uint32_t context) {
  // A file that can't be read counts as empty. Returning before anything is changed leaves an open
  // window as it was.
  std::vector<HelpTopic> topics = ParseHelpFile(ReadFile(file).value_or(""));
  if (topics.empty()) return false;
  // An open window is used again, and its list is emptied and refilled below.
  if (!GetDlgItem(help.window, kIndex)) help.window = OpenDialog(Design(), {}, HelpProcedure);
  // The topics must be in place before ShowTopic reads them.
  help.topics = std::move(topics);
  SendDlgItemMessage(help.window, kIndex, LB_RESETCONTENT);
  for (const HelpTopic& topic : help.topics) SendDlgItemMessage(help.window, kIndex, LB_ADDSTRING, 0, topic.title);
  ShowTopic(TopicIndex(command == HELP_CONTEXT ? context : 0));
  // The template lacks WS_VISIBLE, so a new window appears only now, already filled.
  ShowWindow(help.window, SW_SHOW);
  BringWindowToTop(help.window);
  return true;
}

}  // namespace win16
