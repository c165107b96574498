/*
 * Opens a sample dialog, feeds it keys and pointer input, and checks the text, the focus and the
 * commands that result. Input is first queued and then run through a message loop, which pump()
 * does for the sample dialog. Message boxes and the save dialog run a loop of their own and return
 * when answered, so their input has to be queued before the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gdi/display.h"
#include "platform/user/console.h"
#include "platform/user/dialogs/controls/edit_buffer.h"
#include "platform/user/dialogs/dialog_window.h"
#include "platform/user/user.h"
#include "tests/platform/temporary_folder.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Keysyms.
constexpr uint32_t kBackSpace = 0xFF08, kTab = 0xFF09, kEnter = 0xFF0D, kEscape = 0xFF1B, kHome = 0xFF50,
                   kRight = 0xFF53, kDown = 0xFF54, kEnd = 0xFF57, kShift = 0xFFE1, kControl = 0xFFE3, kAlt = 0xFFE9;

// The numbers start at 10, clear of IDOK and IDCANCEL, which arrive as commands too. The radio
// buttons must stay next to each other, since CheckRadioButton takes a range.
enum Id { kName = 10, kSecret, kList, kCombo, kLeftRadio, kRightRadio, kLog, kGo, kOther, kLabel };

// The order of the controls is the order that Tab follows, and a label's mnemonic leads to the
// control after it. The group box comes before the radio buttons that it surrounds.
DialogTemplate Sampler() {
  return {.caption = "Sampler",
          .width = 220,
          .height = 150,
          .style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
          .controls = {{"edit", "", kName, 5, 5, 80, 13, 0},
                       {"static", "&Password:", kLabel, 90, 7, 40, 9, SS_LEFT},
                       {"edit", "", kSecret, 130, 5, 80, 13, ES_PASSWORD},
                       {"listbox", "", kList, 5, 25, 80, 40, 0},
                       {"combobox", "", kCombo, 90, 25, 120, 60, CBS_DROPDOWNLIST},
                       {"button", "Side", kLabel, 90, 42, 120, 26, BS_GROUPBOX},
                       {"button", "&Left", kLeftRadio, 95, 52, 50, 11, BS_AUTORADIOBUTTON},
                       {"button", "&Right", kRightRadio, 150, 52, 50, 11, BS_AUTORADIOBUTTON},
                       {"edit", "", kLog, 5, 75, 205, 45, ES_MULTILINE | ES_READONLY},
                       {"button", "Go", kGo, 5, 128, 50, 14, BS_DEFPUSHBUTTON},
                       {"button", "&Other", kOther, 60, 128, 50, 14, BS_PUSHBUTTON}}};
}

// Queues the keys going down in order and up in reverse.
void QueueChord(const std::vector<uint32_t>& keys) {
  for (const uint32_t key : keys) InjectKey(key, true);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) InjectKey(*key, false);
}

// A newline stands for Enter, and other characters are their own keysyms. The cast keeps a
// character above 127 from turning into a huge number where char is signed.
void QueueText(std::string_view text) {
  for (const char character : text) QueueChord({character == '\n' ? kEnter : static_cast<uint8_t>(character)});
}

class DialogTest : public testing::Test {
 protected:
  DialogTest() {
    OpenDisplay(800, 600, 24);
    OpenDesktop(KeyboardLayout::Us);
    SetConsoleListener({.someoneIsWatching = [this] { return watched; }});
    dialog = OpenDialog(Sampler(), {}, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
      // Records the control and its notification code, so a click on Go gives {kGo, 0}. The dialog
      // is destroyed from inside its own command when closingId asks for it.
      if (message == WM_COMMAND) commands.emplace_back(wParam, HIWORD(lParam));
      if (message == WM_COMMAND && wParam == closingId) DestroyWindow(dialog);
      return message == WM_INITDIALOG;
    });
    for (const std::string fruit : {"apple", "banana", "cherry"}) {
      SendDlgItemMessage(dialog, kCombo, CB_INSERTSTRING, UINT16_MAX, fruit);
    }
    pump();
  }
  // The listener holds a pointer to this object and must not outlive it.
  ~DialogTest() override { SetConsoleListener({}); }

  void pump() const {
    while (const auto message = PeekMessage(PM_REMOVE)) {
      if (IsDialogMessage(dialog, *message)) continue;
      TranslateMessage(*message);
      DispatchMessage(*message);
    }
  }

  void press(const std::vector<uint32_t>& keys) const {
    QueueChord(keys);
    pump();
  }

  void type(std::string_view text) const {
    QueueText(text);
    pump();
  }

  // Both points are relative to the control, and may lie outside it. The button goes up at the
  // second point with no move in between.
  void drag(int id, POINT from, POINT to) const {
    const HWND control = GetDlgItem(dialog, id);
    InjectPointer(ClientToScreen(control, from), {.left = true});
    InjectPointer(ClientToScreen(control, to), {});
    pump();
  }
  void click(int id, POINT at = {8, 8}) const { drag(id, at, at); }

  static int Focus() { return GetDlgCtrlID(GetFocus()); }
  std::string text(int id) const { return GetDlgItemText(dialog, id); }

  bool watched = true;
  HWND dialog;
  int closingId = -1;
  std::vector<std::pair<int, int>> commands;
};

TEST_F(DialogTest, tab_goes_round_the_usable_controls_and_stops_once_in_a_radio_group) {
  EnableWindow(GetDlgItem(dialog, kList), false);
  ShowWindow(GetDlgItem(dialog, kOther), SW_HIDE);
  CheckRadioButton(dialog, kLeftRadio, kRightRadio, kRightRadio);
  // The focus starts on kName. The disabled list, the hidden button, the labels and the group box
  // are passed over, and the radio group is entered at its checked button, the right one.
  for (const int id : {kSecret, kCombo, kRightRadio, kLog, kGo, kName}) {
    press({kTab});
    EXPECT_EQ(Focus(), id);
  }
  press({kShift, kTab});
  EXPECT_EQ(Focus(), kGo);
}

TEST_F(DialogTest, enter_escape_space_and_mnemonics_give_commands) {
  press({kEnter});
  press({kEscape});
  press({kAlt, 'p'});
  EXPECT_EQ(Focus(), kSecret);
  press({kAlt, 'o'});
  press({kEnter});
  press({' '});
  // Enter in an edit presses the default button, and Escape gives IDCANCEL although no button has
  // that number. Alt+P only moves the focus. Alt+O presses Other and leaves the focus there, so
  // Enter and the space bar press it again: three commands in all.
  EXPECT_THAT(commands,
              ElementsAre(Pair(kGo, 0), Pair(IDCANCEL, 0), Pair(kOther, 0), Pair(kOther, 0), Pair(kOther, 0)));
  EXPECT_EQ(text(kName) + text(kSecret), "");
}

TEST_F(DialogTest, a_button_clicks_only_if_released_inside_and_may_destroy_its_dialog) {
  closingId = kOther;
  drag(kOther, {8, 8}, {8, -20});
  EXPECT_THAT(commands, IsEmpty());
  click(kOther);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, radio_buttons_inside_a_group_box_follow_clicks_and_arrows) {
  click(kRightRadio);
  EXPECT_TRUE(IsDlgButtonChecked(dialog, kRightRadio));
  // Down from the last button of the group goes round to the first, and checks it as a click
  // would.
  press({kDown});
  EXPECT_TRUE(IsDlgButtonChecked(dialog, kLeftRadio));
  EXPECT_FALSE(IsDlgButtonChecked(dialog, kRightRadio));
  EXPECT_THAT(commands, ElementsAre(Pair(kRightRadio, BN_CLICKED), Pair(kLeftRadio, BN_CLICKED)));
}

TEST_F(DialogTest, the_focus_returns_to_its_control_with_the_dialog) {
  press({kTab});
  const HWND other = OpenDialog(Sampler(), {}, {});
  EXPECT_TRUE(IsChild(other, GetFocus()));
  SetActiveWindow(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSecret));
}

TEST_F(DialogTest, an_edit_selects_copies_and_keeps_its_limit_and_its_password) {
  type("Hello!");
  press({kBackSpace});
  press({kHome});
  press({kShift, kRight});
  type("J");
  EXPECT_EQ(text(kName), "Jello");

  // The drag ends far to the right of the text, which selects it to its end.
  drag(kName, {0, 8}, {100, 8});
  press({kControl, 'c'});
  press({kTab});
  SendDlgItemMessage(dialog, kSecret, EM_LIMITTEXT, 7);
  type("abcd");
  // Four of the seven places are taken, so three letters of "Jello" fit, and the "z" after them is
  // refused.
  press({kControl, 'v'});
  type("z");
  EXPECT_EQ(text(kSecret), "abcdJel");

  press({kControl, 'a'});
  // Copying from a password edit must leave the clipboard alone: the paste below still gives
  // "Jello" and not "abcdJel".
  press({kControl, 'c'});
  click(kName, {100, 8});
  press({kControl, 'v'});
  EXPECT_EQ(text(kName), "JelloJello");
}

TEST_F(DialogTest, a_read_only_log_takes_appended_text_at_any_length_but_no_typing) {
  std::string all;
  for (const char letter : std::string_view("abcdef")) {
    const std::string chunk = std::string(50000, letter) + "\r\n";
    // This selection has to mean the end of the text at any length, also beyond what 16 bits can
    // count, because the chunks must come out one after another.
    SendDlgItemMessage(dialog, kLog, EM_SETSEL, 0, MAKELPARAM(32767, 65535));
    SendDlgItemMessage(dialog, kLog, EM_REPLACESEL, 0, chunk);
    all += chunk;
    click(kLog);
    type("x");
    press({kBackSpace});
  }
  // Six chunks of 50002 characters make 300012. What exceeds the limit is dropped from the front,
  // so the newest text stays.
  EXPECT_TRUE(text(kLog) == all.substr(all.size() - EditBuffer::kMaxLength));
}

TEST_F(DialogTest, a_list_box_reports_choices_and_scrolls) {
  for (int i = 0; i < 30; ++i) SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, "host" + std::to_string(i));
  EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL), LB_ERR);
  const RECT list = GetClientRect(GetDlgItem(dialog, kList));
  // The corner holds the scroll bar's lower arrow, which moves the list by one row and reports
  // nothing. The top row is then host1, so the two clicks that follow choose index 1.
  click(kList, {list.right - 6, list.bottom - 6});
  click(kList);
  click(kList);
  EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL), 1);
  EXPECT_THAT(commands, ElementsAre(Pair(kList, LBN_SELCHANGE), Pair(kList, LBN_DBLCLK)));

  press({kEnd});
  std::string chosen;
  SendDlgItemMessage(dialog, kList, LB_GETTEXT, SendDlgItemMessage(dialog, kList, LB_GETCURSEL), ToLParam(chosen));
  EXPECT_EQ(chosen, "host29");
}

TEST_F(DialogTest, a_drop_down_list_is_chosen_from_by_mouse_or_key_and_escape_only_closes_it) {
  const auto choice = [&] { return SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL); };
  click(kCombo);
  click(kCombo, {8, GetClientRect(GetDlgItem(dialog, kCombo)).bottom + 5});
  EXPECT_EQ(choice(), 0);
  type("c");
  EXPECT_EQ(choice(), 2);
  press({kAlt, kDown});
  // Home moves to "apple" in the open list, and Escape takes that back to "cherry". It brings
  // neither a third selection change nor an IDCANCEL.
  press({kHome});
  press({kEscape});
  EXPECT_EQ(choice(), 2);
  EXPECT_THAT(commands, ElementsAre(Pair(kCombo, CBN_SELCHANGE), Pair(kCombo, CBN_SELCHANGE)));
}

TEST_F(DialogTest, a_message_box_never_waits_for_nobody) {
  watched = false;
  testing::internal::CaptureStderr();
  // With nobody to answer, the default button is the answer and the text goes to stderr. The line
  // break and the control character each become a space there.
  EXPECT_EQ(MessageBox({}, "Two\nlines\x1B", "Title", MB_OKCANCEL), IDOK);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::EndsWith("Title: Two lines \n"));
  EXPECT_EQ(MessageBox({}, "", "", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);

  // Somebody is there at the first question and gone at the next, so the box does open. The answer
  // is then Cancel, though OK is the default.
  SetConsoleListener({.someoneIsWatching = [asked = 0]() mutable { return asked++ == 0; }});
  EXPECT_EQ(MessageBox({}, "The viewer leaves now.", "", MB_OKCANCEL), IDCANCEL);
}

TEST_F(DialogTest, a_message_box_blocks_other_windows_until_it_is_answered) {
  for (const auto& [key, answer] : {std::pair{kEnter, IDOK}, {kEscape, IDCANCEL}}) {
    const POINT button = ClientToScreen(GetDlgItem(dialog, kGo), {4, 4});
    // The click on Go waits in the queue until the box runs its loop. The dialog is disabled by
    // then, so the click must be lost and not be kept for later.
    InjectPointer(button, {.left = true});
    InjectPointer(button, {});
    QueueChord({key});
    EXPECT_EQ(MessageBox({}, "Sure?", "Question", MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL), answer);
    pump();
    EXPECT_THAT(commands, IsEmpty());
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EXPECT_EQ(Focus(), kName);
  }
}

TEST_F(DialogTest, save_as_walks_folders_refuses_missing_ones_and_adds_the_extension) {
  const TemporaryFolder folder;
  const fs::path before = fs::current_path();
  fs::create_directory(folder.path() / "Traces");
  OPENFILENAME request{.owner = dialog, .file = folder.path() / "old.CAP", .defaultExtension = "CAP"};
  QueueChord({kEscape});
  EXPECT_FALSE(GetSaveFileName(request));
  EXPECT_EQ(fs::current_path(), before);

  // The first Enter goes into Traces, whatever the letter case. The second tries a folder that
  // does not exist, and the third answers the message about it. The refused name is still in the
  // edit, so it is selected to be typed over.
  QueueText("traces\nnowhere/x\n\n");
  QueueChord({kControl, 'a'});
  QueueText("first\n");
  EXPECT_TRUE(GetSaveFileName(request));
  EXPECT_EQ(request.fileTitle, "first.CAP");
  EXPECT_EQ(fs::current_path(), fs::canonical(folder.path() / "Traces"));
  EXPECT_EQ(request.file, fs::current_path() / "first.CAP");
  // The dialog moved the whole program into the temporary folder, which is removed at the end of
  // the test.
  fs::current_path(before);
}

TEST_F(DialogTest, help_shows_each_topic_in_the_same_window) {
  const TemporaryFolder folder;
  const fs::path file = folder.path() / "test.hlp";
  EXPECT_FALSE(WinHelp(dialog, file, HELP_INDEX, 0));
  // A line with @ and a number starts a topic, and what precedes the first one is dropped. Plain
  // lines join into a paragraph, several blank lines count as one, and list lines and indented
  // ones stay apart.
  std::ofstream(file) << "ignored\n@7 Seven\r\nOne\r\nparagraph.\n\n\nNext:\n- a\n  b\n\n@0 Index\nWelcome\n";

  const auto shown = [&](unsigned command, uint32_t context) {
    EXPECT_TRUE(WinHelp(dialog, file, command, context));
    press({kTab});
    while (GetClassName(GetFocus()) != "edit") press({kTab});
    return std::pair{GetActiveWindow(), GetWindowText(GetFocus())};
  };
  const auto [window, seven] = shown(HELP_CONTEXT, 7);
  EXPECT_EQ(seven, "One paragraph.\r\n\r\nNext:\r\n- a\r\n  b");
  // An unknown number falls back to topic 0.
  EXPECT_THAT(shown(HELP_CONTEXT, 99), Pair(window, "Welcome"));
  press({kEscape});
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace win16
