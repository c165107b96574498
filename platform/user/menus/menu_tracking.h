// Following the mouse and the keys through a menu and its submenus. The owner hears of every highlight by
// WM_MENUSELECT, and the WH_MSGFILTER hooks see all input first.

#ifndef QUORIX_PLATFORM_USER_MENUS_MENU_TRACKING_H
#define QUORIX_PLATFORM_USER_MENUS_MENU_TRACKING_H

#include <optional>

#include "platform/handles.h"

namespace win16 {

enum class MenuStart { Mouse, Keyboard };

struct MenuOutcome {
  std::optional<WPARAM> command;
  bool anchorDoubleClicked = false;  // The click that opened the menu turned out to be the first of two.
};

// Opens the menu below `anchor`, a rectangle on the screen, and returns when it has closed.
MenuOutcome TrackMenu(HMENU menu, HWND owner, const RECT& anchor, MenuStart start);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_MENUS_MENU_TRACKING_H
