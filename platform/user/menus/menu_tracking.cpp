/*
 * Runs an open menu as a loop of its own until an item is chosen, the menu is dismissed or the
 * input ends. Tracker keeps the open menus as a stack, the first menu at the bottom and each
 * submenu above its parent. Keys act on the innermost; the mouse acts on the one under the
 * pointer, and moving to another item there first closes the deeper ones. Highlight changes go
 * through select, which reports the new item to the owner, and setting outcome_ is what ends the
 * loop.
 */
#include "platform/user/menus/menu_tracking.h"

#include <deque>

#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/input/mouse.h"
#include "platform/user/look.h"
#include "platform/user/menus.h"
#include "platform/user/menus/menu_window.h"
#include "platform/user/pictures.h"
#include "platform/user/queue/captured_input.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

char KeyOf(const MenuItem& item) {
  const char mnemonic = LabelMnemonic(item.text);
  // An unmarked "Open" answers to O. An empty text gives 0, which matches no key that onKey passes
  // on.
  return mnemonic != 0 || item.text.empty() ? mnemonic : ToUpper(item.text.front());
}

class Tracker {
 public:
  Tracker(HMENU menu, HWND owner, const RECT& anchor, MenuStart start) : owner_(owner), anchor_(anchor) {
    levels_.emplace_back(menu, owner, anchor, MenuWindow::Side::Below);
    if (start == MenuStart::Keyboard) step(1);
  }
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;
  // A deque's own destructor promises no order, so the levels are closed by hand.
  ~Tracker() { keepLevels(0); }

  MenuOutcome run() {
    CapturedInput input(owner_);
    while (!outcome_) {
      const auto message = input.next();
      // The input has ended without a choice, so the outcome is an empty one.
      if (!message) return {};
      if (CallMsgFilter(*message, MSGF_MENU)) continue;
      if (message->message == WM_KEYDOWN) {
        onKey(message->wParam);
      } else {
        onMouse(message->message, message->pt);
      }
    }
    return *outcome_;
  }

 private:
  MenuWindow& innermost() { return levels_.back(); }

  const MenuItem* selectedItem() {
    const auto index = innermost().selection();
    return index ? &innermost().items()[*index] : nullptr;
  }

  // Innermost first, since each puts back what it covered.
  void keepLevels(size_t count) {
    while (levels_.size() > count) levels_.pop_back();
  }

  void select(std::optional<size_t> index) {
    innermost().select(index);
    const MenuItem* item = selectedItem();
    // Clearing the highlight sends the owner nothing.
    if (!item) return;
    const UINT flags = item->flags | MF_HILITE | MF_SYSMENU;
    SendMessage(owner_, WM_MENUSELECT, static_cast<WPARAM>(item->id),
                MAKELPARAM(static_cast<int>(flags), innermost().menu().value));
  }

  // The positions in the order that the highlight would visit them, going down (1) or up (-1) and round.
  std::vector<size_t> positionsAhead(int direction) {
    const auto& items = innermost().items();
    std::vector<size_t> positions;
    // Without a highlight the walk starts one place early, so the first step lands on the first
    // item going down and on the last going up.
    size_t index = innermost().selection().value_or(direction > 0 ? items.size() - 1 : 0);
    for (size_t count = 0; count < items.size(); ++count) {
      // Adding the size first lets -1 wrap round: from 0 in a menu of 5, (0 + 5 - 1) % 5 is 4. The
      // walk makes a full round, so the highlighted item itself comes last.
      index = (index + items.size() + direction) % items.size();
      if (!items[index].has(MF_SEPARATOR)) positions.push_back(index);
    }
    return positions;
  }

  void step(int direction) {
    // Greyed items can be highlighted; only separators are passed over.
    if (const auto positions = positionsAhead(direction); !positions.empty()) select(positions.front());
  }

  bool openSubmenu() {
    const MenuItem* item = selectedItem();
    if (!item || !item->submenu() || item->has(MF_GRAYED)) return false;
    // The new menu opens without a highlight. Keyboard callers follow with step(1), while the
    // mouse leaves it bare.
    levels_.emplace_back(item->submenu(), owner_, innermost().itemRect(*innermost().selection()),
                         MenuWindow::Side::Beside);
    return true;
  }

  void closeSubmenu() {
    levels_.pop_back();
    // Selecting the same item again tells the owner that the highlight is back in the parent menu.
    select(innermost().selection());
  }

  void choose() {
    const MenuItem* item = selectedItem();
    // Anything else leaves the outcome unset, so the menu stays open.
    if (item && !item->has(MF_SEPARATOR | MF_GRAYED | MF_POPUP)) outcome_ = MenuOutcome{static_cast<WPARAM>(item->id)};
  }

  void enter() {
    if (openSubmenu()) return step(1);
    choose();
  }

  // A letter that several items share only moves the highlight among them.
  void onLetter(WPARAM key) {
    // The list starts after the highlight, so repeating a key goes round: among Cut, Copy and
    // Close without mnemonics, C moves from Cut to Copy, then Close, then Cut.
    std::vector<size_t> matches = positionsAhead(1);
    std::erase_if(matches, [&](size_t index) { return KeyOf(innermost().items()[index]) != key; });
    if (matches.empty()) return;
    select(matches.front());
    if (matches.size() == 1) enter();
  }

  void onKey(WPARAM key) {
    if (key == VK_DOWN || key == VK_UP) {
      step(key == VK_DOWN ? 1 : -1);
    } else if (key == VK_RETURN) {
      enter();
    } else if (key == VK_RIGHT) {
      if (openSubmenu()) step(1);
    } else if ((key == VK_LEFT || key == VK_ESCAPE) && levels_.size() > 1) {
      closeSubmenu();
    } else if (key == VK_ESCAPE) {
      // An empty outcome is still a set one, so this ends the loop without a choice. Escape gets
      // here only at the first level; deeper down it closes one submenu at a time.
      outcome_.emplace();
    } else if (key >= '0' && key <= 'Z') {
      onLetter(key);
    }
  }

  std::optional<size_t> levelAt(POINT point) const {
    // Innermost first, so where a submenu overlaps its parent the submenu gets the point.
    for (size_t level = levels_.size(); level-- > 0;) {
      if (levels_[level].rect().contains(point)) return level;
    }
    return std::nullopt;
  }

  void hover(size_t level, POINT point) {
    const auto index = levels_[level].itemAt(point);
    // Moving about within the highlighted item changes nothing, which keeps its submenu open.
    if (index == levels_[level].selection()) return;
    // The deeper levels must close first, because select and openSubmenu act on the innermost.
    keepLevels(level + 1);
    select(index);
    openSubmenu();
  }

  void onMouse(UINT message, POINT point) {
    const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN;
    const auto level = levelAt(point);
    if (!level) {
      // Only a press outside dismisses the menu; moves and releases there are ignored.
      if (press)
        outcome_ =
            MenuOutcome{.anchorDoubleClicked = message != WM_RBUTTONDOWN && IsDoubleClick() && anchor_.contains(point)};
    } else if (press || message == WM_MOUSEMOVE) {
      hover(*level, point);
      // Needed when hover returned early: the item was already highlighted but its submenu was
      // closed, as after the Left key.
      if (press && *level + 1 == levels_.size()) openSubmenu();
    } else if (*level + 1 == levels_.size() && innermost().itemAt(point) == innermost().selection()) {
      // A release chooses only over the highlighted item of the innermost menu.
      if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) choose();
    }
  }

  HWND owner_;
  RECT anchor_;
  // A deque leaves the open windows where they are when another is added at the end.
  std::deque<MenuWindow> levels_;
  std::optional<MenuOutcome> outcome_;
};

}  // namespace

MenuOutcome TrackMenu(HMENU menu, HWND owner, const RECT& anchor, MenuStart start) {
  SetCursor(LoadCursor(IDC_ARROW));
  const MenuOutcome outcome = Tracker(menu, owner, anchor, start).run();
  // The tracker was a temporary of the statement above, so its menu windows are gone before the
  // owner hears that the menu has closed.
  SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(kMenuClosedFlags, 0));
  return outcome;
}

}  // namespace win16
