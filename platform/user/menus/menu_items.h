// What a menu holds. Its items may change whenever a message is dispatched, even while it is open.

#ifndef QUORIX_PLATFORM_USER_MENUS_MENU_ITEMS_H
#define QUORIX_PLATFORM_USER_MENUS_MENU_ITEMS_H

#include <span>
#include <string>

#include "platform/user/menus.h"

namespace win16 {

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;

  bool has(UINT flag) const { return (flags & flag) != 0; }
  HMENU submenu() const { return has(MF_POPUP) ? HMENU{static_cast<uint16_t>(id)} : HMENU{}; }
};

// Empty for a dead menu.
std::span<const MenuItem> ItemsOf(HMENU menu);

// False for separators, greyed items, and system commands that make no sense in the owner's present state.
bool IsItemAvailable(const MenuItem& item, HWND owner);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_MENUS_MENU_ITEMS_H
