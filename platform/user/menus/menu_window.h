// One open menu on the screen. It shows the items as they were when it opened, in as many columns as they need.

#ifndef QUORIX_PLATFORM_USER_MENUS_MENU_WINDOW_H
#define QUORIX_PLATFORM_USER_MENUS_MENU_WINDOW_H

#include <optional>
#include <vector>

#include "platform/user/menus/menu_items.h"
#include "platform/user/pictures/screen_patch.h"

namespace win16 {

void RegisterMenuClass();

class MenuWindow {
 public:
  enum class Side { Below, Beside };  // Of the anchor; the opposite side is taken when there is no room.

  MenuWindow(HMENU menu, HWND owner, const RECT& anchor, Side side);
  ~MenuWindow();
  MenuWindow(const MenuWindow&) = delete;
  MenuWindow& operator=(const MenuWindow&) = delete;

  HMENU menu() const { return menu_; }
  // Those that cannot be chosen have MF_GRAYED or MF_SEPARATOR.
  const std::vector<MenuItem>& items() const { return items_; }

  // In screen coordinates.
  RECT rect() const;
  RECT itemRect(size_t index) const;
  std::optional<size_t> itemAt(POINT point) const;

  std::optional<size_t> selection() const { return selection_; }
  void select(std::optional<size_t> index);

  void paint(HDC dc) const;

 private:
  SIZE layOut();

  HMENU menu_;
  std::vector<MenuItem> items_;
  std::vector<RECT> cells_;
  std::optional<size_t> selection_;
  HWND window_;
  std::optional<ScreenPatch> covered_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_MENUS_MENU_WINDOW_H
