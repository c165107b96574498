/*
 * Switches windows by key and offers them in a menu, both working from the list that
 * SwitchableWindows gives.
 */
#include "platform/user/frames/task_switching.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/menus.h"
#include "platform/user/menus/menu_tracking.h"
#include "platform/user/windows/activation.h"

namespace win16 {
namespace {

// Keeps the list's ids clear of the commands that owners know.
constexpr UINT kFirstTaskId = 0xE000;
constexpr size_t kMaxTasks = 200;

std::string LabelOf(HWND window) {
  std::string label;
  for (const char character : GetWindowText(window)) {
    // A lone & would underline the next letter in a menu and a tab would start a new column, so
    // neither is passed on as it is.
    if (character == '&') label += '&';
    label += character == '\t' ? ' ' : character;
  }
  return label.empty() ? "(Untitled)" : label;
}

}  // namespace

void SwitchToNextWindow(Icons icons) {
  std::vector<HWND> others = SwitchableWindows();
  std::erase(others, GetActiveWindow());
  if (icons == Icons::Skip && !std::ranges::all_of(others, IsIconic)) std::erase_if(others, IsIconic);
  if (!others.empty()) SetActiveWindow(others.back());
}

void ShowTaskList(HWND owner, const RECT& anchor) {
  std::vector<HWND> windows = SwitchableWindows();
  windows.resize(std::min(windows.size(), kMaxTasks));
  const HMENU menu = CreatePopupMenu();
  UINT id = kFirstTaskId;
  for (const HWND window : windows) AppendMenu(menu, MF_STRING, id++, LabelOf(window));
  const MenuOutcome outcome = TrackMenu(menu, owner, anchor, MenuStart::Keyboard);
  // The choice is already in `outcome`, so the menu can go before either way out.
  DestroyMenu(menu);
  if (!outcome.command) return;

  // Ids were given out in list order, so 0xE002 stands for windows[2]. `windows` must not change
  // between filling the menu and this line.
  const HWND chosen = windows[*outcome.command - kFirstTaskId];
  SetActiveWindow(chosen);
  if (IsIconic(chosen)) SendMessage(chosen, WM_SYSCOMMAND, SC_RESTORE);
}

}  // namespace win16
