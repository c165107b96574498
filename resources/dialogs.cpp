// The program's dialog templates. Controls are listed in the order in which Tab visits them.

#include "platform/user/dialogs/dialogs.h"

#include "include/dialog_ids.h"
#include "platform/kernel/program_resources.h"
#include "platform/kernel/text.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

using Control = DialogTemplate::Control;

// Shared by labels and frames that no code needs to tell apart, so it can't serve to look one up.
constexpr int kNoId = -1;
// The heights differ, so controls on one row need different tops to share a middle. In the XDM box
// the label at 11, the field at 9 and the button at 8 all centre on 15.5.
constexpr int kLineHeight = 9, kFieldHeight = 13, kButtonHeight = 15;
constexpr uint32_t kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Differs from kModal only in being visible from its creation.
constexpr uint32_t kModeless = kModal | WS_VISIBLE;
constexpr std::string_view kFace = "MS Sans Serif";
constexpr int kPointSize = 8;

// The height follows from the lines: 3 give 27, so a label at 61 ends at 88. SS_NOPREFIX shows an
// ampersand in the text as it is instead of underlining the next letter.
Control Label(std::string_view text, int x, int y, int width, int lines = 1, int id = kNoId) {
  return {"static", text, id, x, y, width, lines * kLineHeight, SS_LEFT | SS_NOPREFIX | WS_GROUP};
}

Control Field(int id, int x, int y, int width, uint32_t style = 0) {
  return {"edit", "", id, x, y, width, kFieldHeight, style | WS_BORDER | WS_TABSTOP | WS_GROUP};
}

Control DropDown(int id, int x, int y, int width) {
  // The height of 65 counts the opened list, as is usual for combo boxes; closed, it takes a
  // single row. Hence the one at 109 in RshBox may reach 174 although the dialog ends at 160.
  return {"combobox", "", id, x, y, width, 5 * kFieldHeight, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP};
}

// Each template passes BS_DEFPUSHBUTTON for one button only, the one that Enter presses.
Control Button(std::string_view text, int id, int x, int y, int width, uint32_t kind = BS_PUSHBUTTON) {
  return {"button", text, id, x, y, width, kButtonHeight, kind | WS_TABSTOP | WS_GROUP};
}

Control Group(std::string_view text, int x, int y, int width, int height) {
  // A mere frame with a title: it has no WS_TABSTOP, so Tab passes it by.
  return {"button", text, kNoId, x, y, width, height, BS_GROUPBOX | WS_GROUP};
}

DialogTemplate AboutBox() {
  using namespace quorix::about_box;
  return {"About Quorix for Windows",
          255,
          180,
          kModal,
          "Helv",
          kPointSize,
          {
              {"static", "", kLogo, 10, 40, 50, 60, SS_USERITEM},
              Label("Quorix for Windows", 75, 30, 170),
              Label("Version 5.6", 75, 41, 170),
              Label("An X Window System display server with the X Image Extension, a built-in window manager and an "
                    "extended screen.",
                    75, 61, 170, 3),
              Label("X protocol version 11, XIE version 5.0", 75, 96, 170),
              Label("The serial-line login and transport libraries are supplied separately.", 75, 116, 170, 2,
                    kAcknowledgement),
              Button("OK", IDOK, 102, 155, 50, BS_DEFPUSHBUTTON),
          }};
}

// The rows lie 18 apart, from the field at 19 to the one at 109, and the frame ends at 131, above
// the buttons at 138. Another row means moving the frame's end, the buttons and the dialog's
// height by 18. The buttons stand 6 apart and end at 292, level with the frame.
DialogTemplate RshBox() {
  using namespace quorix::rsh_box;
  return {"X Application Starter",
          300,
          160,
          kModeless,
          kFace,
          kPointSize,
          {
              Group("X Application Parameters", 8, 5, 284, 126),
              Label("Host:", 16, 21, 46),
              Field(kHost, 64, 19, 140),
              Label("User Name:", 16, 39, 46),
              Field(kUser, 64, 37, 90),
              Label("Password:", 16, 57, 46),
              Field(kPassword, 64, 55, 90, ES_PASSWORD),
              Label("Command:", 16, 75, 46),
              Field(kCommand, 64, 73, 220),
              Label("Protocol:", 16, 93, 46),
              DropDown(kProtocol, 64, 91, 90),
              Label("Output:", 16, 111, 46),
              DropDown(kOutputMode, 64, 109, 160),
              Button("Start Application!", kStart, 8, 138, 78, BS_DEFPUSHBUTTON),
              Button("Application Manager...", kManager, 92, 138, 96),
              Button("Cancel", kCancel, 194, 138, 46),
              Button("Help", kHelp, 246, 138, 46),
          }};
}

// The close button is listed first although it lies at the bottom, so that Tab starts there and
// not in the output. The output is written out in full because Field has a fixed height of one
// row; being read-only, it can still be scrolled.
DialogTemplate RshDataBox() {
  using namespace quorix::rsh_data_box;
  return {"Quorix Application Output",
          272,
          93,
          kModeless,
          kFace,
          kPointSize,
          {
              Button("Close Box", kClose, 212, 73, 54, BS_DEFPUSHBUTTON),
              {"edit", "", kOutput, 6, 6, 260, 62,
               ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
              Label("Status:", 6, 76, 28, 1, kStatusLabel),
              Field(kStatus, 36, 74, 170, ES_READONLY),
          }};
}

// The ids come in through a using directive inside the function, since the namespaces share names:
// rsh_box has a kPassword and a kCancel too, and at file scope they would be ambiguous.
DialogTemplate PasswordBox() {
  using namespace quorix::password_box;
  return {"Quorix",
          164,
          88,
          kModal,
          kFace,
          kPointSize,
          {
              Label("Enter password:", 20, 16, 124),
              Field(kPassword, 20, 28, 124, ES_PASSWORD),
              Button("OK", kOk, 28, 60, 50, BS_DEFPUSHBUTTON),
              Button("Cancel", kCancel, 86, 60, 50),
          }};
}

// The two radio buttons are written out because Button would give each of them WS_GROUP. Only the
// first has it, so they form one group, where choosing one clears the other and the arrow keys
// move between them. The field after them starts a new group and so ends theirs; keep the three in
// this order.
DialogTemplate XdmBox() {
  using namespace quorix::xdm_box;
  return {"XDM Login",
          278,
          200,
          kModeless,
          kFace,
          kPointSize,
          {
              Label("Connect to Host:", 8, 11, 64),
              Field(kHost, 74, 9, 134),
              Button("Connect", kConnect, 216, 8, 54, BS_DEFPUSHBUTTON),
              Label("Hosts found:", 8, 31, 90),
              Label("Host Status:", 112, 31, 90),
              {"listbox", "", kHostList, 8, 41, 262, 80, WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
              Group("Find Hosts Method:", 8, 125, 262, 46),
              {"button", "Broadcast", kBroadcast, 16, 138, 76, 11, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
              {"button", "Indirect via host:", kIndirect, 16, 152, 76, 11, BS_AUTORADIOBUTTON},
              Field(kIndirectHost, 94, 151, 108),
              Button("Find Hosts", kFindHosts, 208, 150, 54),
              Button("Cancel", kCancel, 156, 178, 54),
              Button("Help", kHelp, 216, 178, 54),
          }};
}

// The second line is left empty under its own id for the host's name, and SS_NOPREFIX keeps an
// ampersand in it plain. The button uses IDCANCEL, which Escape sends as well.
DialogTemplate XdmAbortDlg() {
  return {"XDM Login Status",
          180,
          66,
          kModeless,
          kFace,
          kPointSize,
          {
              {"static", "Requesting XDM Login from host:", kNoId, 8, 10, 164, kLineHeight, SS_CENTER},
              {"static", "", quorix::xdm_abort_box::kHost, 8, 23, 164, kLineHeight, SS_CENTER | SS_NOPREFIX},
              Button("Cancel", IDCANCEL, 65, 43, 50, BS_DEFPUSHBUTTON),
          }};
}

}  // namespace

const DialogTemplate* FindDialogResource(std::string_view name) {
  using namespace quorix;
  // Built at the first call and kept until the program ends, so the pointers given out stay good
  // and callers free nothing.
  static const std::pair<std::string_view, DialogTemplate> dialogs[] = {
      {about_box::kTemplate, AboutBox()},      {rsh_box::kTemplate, RshBox()},
      {rsh_data_box::kTemplate, RshDataBox()}, {password_box::kTemplate, PasswordBox()},
      {xdm_box::kTemplate, XdmBox()},          {xdm_abort_box::kTemplate, XdmAbortDlg()},
  };
  for (const auto& [known, dialog] : dialogs) {
    if (EqualsIgnoringCase(known, name)) return &dialog;
  }
  // An unknown name gives null, which the caller must check for.
  return nullptr;
}

}  // namespace win16
