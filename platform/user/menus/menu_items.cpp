/*
 * Keeps the items of the menus in one table and carries out the calls that look them up and change
 * them. A submenu is an item whose id is another menu's handle in the same table, so searching and
 * destroying both recurse through it. The calls that address a single item share FindItem, whose
 * result points straight into the stored items and is used before they change.
 */
#include "platform/user/menus/menu_items.h"

#include <algorithm>
#include <vector>

#include "platform/user/frames/system_commands.h"
#include "platform/user/handle_table.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

using Items = std::vector<MenuItem>;

RotatingTable<HMENU, Items> menus;

struct FoundItem {
  // The list that holds the item, which may be a submenu's and not that of the menu asked for;
  // RemoveMenu erases from it.
  Items* items;
  Items::iterator item;
};

std::optional<FoundItem> FindItem(HMENU menu, UINT which, UINT flags) {
  Items* items = menus.find(menu);
  if (!items) return std::nullopt;
  // A position counts in the given menu alone, without looking into submenus.
  if (flags & MF_BYPOSITION) {
    if (which >= items->size()) return std::nullopt;
    return FoundItem{items, items->begin() + which};
  }
  for (auto item = items->begin(); item != items->end(); ++item) {
    // A pop-up's id is a handle value that might equal a command, so it is not compared. The
    // search goes depth first: a match inside a submenu wins over one in a later item.
    if (!item->has(MF_POPUP | MF_SEPARATOR) && item->id == which) return FoundItem{items, item};
    if (const auto nested = FindItem(item->submenu(), which, flags)) return nested;
  }
  return std::nullopt;
}

bool SetItemFlag(HMENU menu, UINT which, UINT flags, UINT flag) {
  const auto found = FindItem(menu, which, flags);
  // The flags say both how to find the item and what state to set. EnableMenuItem with 0x0401
  // finds it by position and turns flags 0x0008 into 0x0009; with 0x0400 the grey bit is cleared.
  if (found) found->item->flags = (found->item->flags & ~flag) | (flags & flag);
  return found.has_value();
}

HMENU CreateSystemMenu() {
  return menus.add({
      {MF_STRING, SC_RESTORE, "&Restore"},
      {MF_STRING, SC_MOVE, "&Move"},
      {MF_STRING, SC_SIZE, "&Size"},
      {MF_STRING, SC_MINIMIZE, "Mi&nimize"},
      {MF_STRING, SC_MAXIMIZE, "Ma&ximize"},
      {MF_SEPARATOR},
      {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"},
      {MF_SEPARATOR},
      {MF_STRING, SC_TASKLIST, "S&witch To..."},
  });
}

}  // namespace

std::span<const MenuItem> ItemsOf(HMENU menu) {
  // The span views the stored items, so it must not be kept across a call that adds or removes
  // some.
  const Items* items = menus.find(menu);
  return items ? *items : std::span<const MenuItem>();
}

bool IsItemAvailable(const MenuItem& item, HWND owner) {
  if (item.has(MF_SEPARATOR | MF_GRAYED)) return false;
  // A pop-up's id is no command, so the owner's state is not consulted for it.
  return item.has(MF_POPUP) || IsCommandAvailable(owner, static_cast<WPARAM>(item.id));
}

HMENU GetSystemMenu(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (!window || !window->has(WS_SYSMENU)) return {};
  // Made on the first request and then kept in the window's record, so later calls return the same
  // menu with the program's changes.
  if (!window->systemMenu) window->systemMenu = CreateSystemMenu();
  return window->systemMenu;
}

HMENU CreatePopupMenu() { return menus.add({}); }

bool DestroyMenu(HMENU menu) {
  // Submenus go first, while the items that hold their handles still exist.
  for (const MenuItem& item : ItemsOf(menu)) DestroyMenu(item.submenu());
  return menus.remove(menu);
}

bool AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) {
  Items* items = menus.find(menu);
  if (items) items->push_back({flags, flags & MF_SEPARATOR ? 0 : id, std::string(text)});
  return items != nullptr;
}

int GetMenuItemCount(HMENU menu) { return static_cast<int>(ItemsOf(menu).size()); }

bool ModifyMenu(HMENU menu, UINT item, UINT flags, UINT id, std::string_view text) {
  const auto found = FindItem(menu, item, flags);
  // MF_BYPOSITION tells how to find the item and is no property of it, so it is not stored.
  if (found) *found->item = {flags & ~MF_BYPOSITION, id, std::string(text)};
  return found.has_value();
}

bool RemoveMenu(HMENU menu, UINT item, UINT flags) {
  const auto found = FindItem(menu, item, flags);
  if (found) found->items->erase(found->item);
  return found.has_value();
}

bool DeleteMenu(HMENU menu, UINT item, UINT flags) {
  // The submenu has to go before the item, which holds its handle. RemoveMenu then searches
  // afresh, so nothing found earlier is used after the table has changed.
  if (const auto found = FindItem(menu, item, flags)) DestroyMenu(found->item->submenu());
  return RemoveMenu(menu, item, flags);
}

bool EnableMenuItem(HMENU menu, UINT item, UINT flags) { return SetItemFlag(menu, item, flags, MF_GRAYED); }

bool CheckMenuItem(HMENU menu, UINT item, UINT flags) { return SetItemFlag(menu, item, flags, MF_CHECKED); }

std::optional<UINT> GetMenuState(HMENU menu, UINT item, UINT flags) {
  const auto found = FindItem(menu, item, flags);
  // An empty result means no such item, while 0 is a plain item that is neither greyed nor
  // checked.
  return found ? std::optional(found->item->flags) : std::nullopt;
}

}  // namespace win16
