// Pop-up menus and each window's system menu. A chosen item arrives as WM_SYSCOMMAND.

#ifndef QUORIX_PLATFORM_USER_MENUS_H
#define QUORIX_PLATFORM_USER_MENUS_H

#include <optional>
#include <string_view>

#include "platform/handles.h"
#include "platform/user/messages.h"

namespace win16 {

constexpr UINT MF_STRING = 0, MF_UNCHECKED = 0, MF_BYCOMMAND = 0;
constexpr UINT MF_GRAYED = 0x0001, MF_CHECKED = 0x0008, MF_POPUP = 0x0010, MF_HILITE = 0x0080, MF_BYPOSITION = 0x0400,
               MF_SEPARATOR = 0x0800, MF_SYSMENU = 0x2000;
// The flags of the WM_MENUSELECT that ends a menu.
constexpr UINT kMenuClosedFlags = 0xFFFF;

// The window's own copy, which goes with the window. None without WS_SYSMENU.
HMENU GetSystemMenu(HWND window);
HMENU CreatePopupMenu();
// Its submenus go with it.
bool DestroyMenu(HMENU menu);

// With MF_POPUP, `id` is the submenu's handle value. An ampersand marks the mnemonic, a tab starts the shortcut's text.
bool AppendMenu(HMENU menu, UINT flags, UINT id = 0, std::string_view text = {});
int GetMenuItemCount(HMENU menu);

// `item` is a command, looked for in submenus too, or with MF_BYPOSITION a position.
bool ModifyMenu(HMENU menu, UINT item, UINT flags, UINT id, std::string_view text);
bool RemoveMenu(HMENU menu, UINT item, UINT flags);
// Like RemoveMenu, but destroys the item's submenu.
bool DeleteMenu(HMENU menu, UINT item, UINT flags);
bool EnableMenuItem(HMENU menu, UINT item, UINT flags);
bool CheckMenuItem(HMENU menu, UINT item, UINT flags);
std::optional<UINT> GetMenuState(HMENU menu, UINT item, UINT flags);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_MENUS_H
