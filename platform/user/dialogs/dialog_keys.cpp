/*
 * Turns key messages into moves of the focus, clicks and WM_COMMAND messages. HandleDialogKey
 * finds the dialog, then passes WM_KEYDOWN to HandleKeyDown and characters to FollowMnemonic.
 * Moves of the focus rest on NextControl, a circular search in which the caller's predicate says
 * which controls count. Nothing is remembered between keys: focus, styles and check marks are read
 * afresh. A false result means the key was not used.
 */
#include "platform/user/dialogs/dialog_keys.h"

#include <algorithm>

#include "platform/kernel/text.h"
#include "platform/user/dialogs/dialogs.h"

namespace win16 {
namespace {

using Role = Control::Role;
using Controls = std::vector<std::shared_ptr<Control>>;

// One comparison checks that the visible bit is set and the disabled bit is clear.
bool IsUsable(HWND window) { return (GetWindowLong(window, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

bool IsChecked(HWND button) { return SendMessage(button, BM_GETCHECK) != 0; }

bool IsTabStop(const Control& control) {
  // While no button of a radio group is checked, each usable one is a stop, so that the group can
  // still be reached.
  if (!IsUsable(control.window()) || control.role() == Role::Decoration) return false;
  // A group of radio buttons is one stop, at its choice.
  return control.role() != Role::RadioButton || IsChecked(control.window()) ||
         std::ranges::none_of(RadioGroup(control), IsChecked);
}

// The first control that `wanted` accepts, going round the dialog from the one after `from`.
template <class Predicate>
std::shared_ptr<Control> NextControl(const Control& dialog, HWND from, bool backwards, Predicate wanted) {
  Controls controls = dialog.children();
  if (backwards) std::ranges::reverse(controls);
  const auto start = std::ranges::find(controls, from, &Control::window);
  // Puts `from` last: from B among A, B, C the order is C, A, B, or A, C, B backwards. So `from`
  // itself is found when nothing else fits. A `from` that is no child, such as null, leaves the
  // search starting at the first control, or the last when going backwards.
  if (start != controls.end()) std::rotate(controls.begin(), start + 1, controls.end());
  const auto found = std::ranges::find_if(controls, [&](const auto& control) { return wanted(*control); });
  return found == controls.end() ? nullptr : *found;
}

void EnterNextStop(const Control& dialog, HWND from, bool backwards) {
  if (const auto next = NextControl(dialog, from, backwards, IsTabStop)) next->enter();
}

void EnterAndClick(Control& control) {
  control.enter();
  control.click();
}

// The arrows stay among the push buttons, or within a group of radio buttons.
void MoveAmongButtons(const Control& dialog, const Control& from, bool backwards) {
  const bool radio = from.role() == Role::RadioButton;
  const std::vector<HWND> group = RadioGroup(from);
  const auto next = NextControl(dialog, from.window(), backwards, [&](const Control& control) {
    return IsUsable(control.window()) && control.role() == from.role() &&
           (!radio || std::ranges::count(group, control.window()) > 0);
  });
  if (!next) return;
  next->enter();
  // An arrow chooses the radio button it reaches, but only moves the focus between push buttons.
  if (radio) next->click();
}

bool FollowMnemonic(const Control& dialog, HWND from, char typed) {
  // Starting after the focus lets a repeated letter go round the controls that share it.
  const auto named = NextControl(dialog, from, false, [&](const Control& control) {
    return typed != 0 && control.mnemonic() == ToUpper(typed) && IsUsable(control.window());
  });
  if (!named) return false;
  // A decoration is no tab stop, so a label's letter leads to the next stop after it.
  if (named->role() == Role::Decoration) {
    EnterNextStop(dialog, named->window(), false);
  } else {
    EnterAndClick(*named);
  }
  return true;
}

void PressButton(HWND dialog, HWND button, int id) {
  // A disabled or hidden button swallows the key. A null button goes on, so that the dialog still
  // gets the standard id.
  if (button && !IsUsable(button)) return;
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button.value, BN_CLICKED));
}

bool HandleKeyDown(const Control& dialog, const Control& focus, WPARAM key) {
  switch (key) {
    case VK_TAB:
      // A negative key state means that the key is down.
      EnterNextStop(dialog, focus.window(), GetKeyState(VK_SHIFT) < 0);
      return true;
    case VK_RETURN:
    case VK_ESCAPE: {
      if (focus.wantsEnterAndEscape()) return false;
      const HWND button = key == VK_RETURN ? ButtonForEnter(dialog.window()) : GetDlgItem(dialog.window(), IDCANCEL);
      const int standardId = key == VK_RETURN ? IDOK : IDCANCEL;
      PressButton(dialog.window(), button, button ? GetDlgCtrlID(button) : standardId);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (focus.role() == Role::Field) return false;
      MoveAmongButtons(dialog, focus, key == VK_LEFT || key == VK_UP);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool HandleDialogKey(Control& control, const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_CHAR && message.message != WM_SYSCHAR) return false;
  // The dialog must be the control itself or its immediate parent. Controls nested deeper are not
  // handled.
  const auto dialog = Control::Of(control.role() == Role::Dialog ? control.window() : GetParent(control.window()));
  if (!dialog || dialog->role() != Role::Dialog) return false;
  if (message.message == WM_KEYDOWN) return HandleKeyDown(*dialog, control, message.wParam);
  // In a field a plain character is typing. WM_SYSCHAR, with Alt, still follows mnemonics from
  // there.
  if (message.message == WM_CHAR && control.role() == Role::Field) return false;
  return FollowMnemonic(*dialog, control.window(), static_cast<char>(message.wParam));
}

void EnterFirstControl(const Control& dialog) { EnterNextStop(dialog, {}, false); }

HWND ButtonForEnter(HWND dialog) {
  const auto parent = Control::Of(dialog);
  if (!parent) return {};
  HWND standing;
  // The focused push button wins wherever it stands, so the loop goes on after it has met a
  // default button.
  for (const auto& control : parent->children()) {
    if (control->role() == Role::PushButton && control->window() == GetFocus()) return control->window();
    if (control->isDefaultButton()) standing = control->window();
  }
  return standing;
}

std::vector<HWND> RadioGroup(const Control& button) {
  std::vector<HWND> group;
  // A boundary ends the search if the button has been collected, or else discards what came
  // before. With box, 1, 2, box, 3, 4, button 1 gives {1, 2} and button 3 gives {3, 4}. For
  // anything but a radio button the last run is returned, which MoveAmongButtons ignores.
  for (const auto& control : button.siblings()) {
    const bool radio = control->role() == Role::RadioButton;
    const bool groupBox = control->role() == Role::Decoration && GetClassName(control->window()) == "button";
    if (groupBox || (radio && (GetWindowLong(control->window(), GWL_STYLE) & WS_GROUP))) {
      if (std::ranges::count(group, button.window()) > 0) break;
      group.clear();
    }
    if (radio) group.push_back(control->window());
  }
  return group;
}

}  // namespace win16
