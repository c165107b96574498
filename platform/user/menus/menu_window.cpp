/*
 * Lays out, shows and paints one open menu as a topmost popup window. The constructor copies the
 * items, fits them into cells, saves the screen beneath and creates the window; after that the
 * window procedure looks up the object by window handle and lets it paint itself. `items_` and
 * `cells_` run in parallel, so one index means the same item in both. Cells are kept relative to
 * the window and moved to screen coordinates on request.
 */
#include "platform/user/menus/menu_window.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/user/look.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

constexpr std::string_view kClassName = "#menu";
constexpr int kMargin = 3;
constexpr int kGutter = 20;  // For the check mark on the left, and the submenu's arrow on the right.
constexpr int kShortcutGap = 24;
constexpr int kItemPadding = 2;
constexpr int kSeparatorHeight = 7;

// Filled by the constructor and emptied by the destructor. A MenuWindow cannot be copied, so the
// address stays good in between.
std::map<HWND, const MenuWindow*> openMenus;

struct ItemText {
  std::string_view label, shortcut;
};

// Without a tab, `tab` is npos and the label is the whole text. Both views point into `text`,
// which must outlive them.
ItemText Split(std::string_view text) {
  const size_t tab = text.find('\t');
  return {text.substr(0, tab), tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1)};
}

// A label 50 wide with a shortcut 30 wide needs 2 * 20 + 50 + 24 + 30 = 144.
int ItemWidth(HDC dc, const MenuItem& item) {
  const ItemText text = Split(item.text);
  const int shortcut = text.shortcut.empty() ? 0 : kShortcutGap + LabelSize(dc, text.shortcut).cx;
  return 2 * kGutter + LabelSize(dc, text.label).cx + shortcut;
}

// Along one axis: at `preferred` if it fits, else ending at `fallbackEnd`, and on the screen in any case.
int Fit(int length, int preferred, int fallbackEnd, int limit) {
  // With a limit of 640, a length of 100 preferred at 600 would reach 700, so it ends at
  // `fallbackEnd` instead. Something longer than the limit starts at 0 and runs off the far end.
  const int start = preferred + length <= limit ? preferred : fallbackEnd - length;
  return std::max(std::min(start, limit - length), 0);
}

POINT PositionFor(SIZE size, const RECT& anchor, MenuWindow::Side side) {
  const RECT screen = DesktopWindow().rect;
  if (side == MenuWindow::Side::Below) {
    return {Fit(size.cx, anchor.left, screen.right, screen.right),
            Fit(size.cy, anchor.bottom, anchor.top, screen.bottom)};
  }
  // Raised by the margin above the first cell, so that the first item is level with the top of the
  // anchor.
  return {Fit(size.cx, anchor.right, anchor.left, screen.right),
          Fit(size.cy, anchor.top - kMargin, screen.bottom, screen.bottom)};
}

void DrawCheckMark(HDC dc, POINT left, SystemColor color) {
  int x = left.x;
  // One column of three pixels for each step. A positive rise goes up the screen, where y gets
  // smaller.
  for (const int rise : {0, -1, -2, -1, 0, 1, 2, 3}) FillColor(dc, RectAt({x++, left.y - rise - 1}, {1, 3}), color);
}

void DrawItem(HDC dc, const MenuItem& item, const RECT& cell, bool selected) {
  const int middle = (cell.top + cell.bottom) / 2;
  if (item.has(MF_SEPARATOR))
    return FillColor(dc, {cell.left + 4, middle, cell.right - 4, middle + 1}, COLOR_INACTIVECAPTION);

  const bool grayed = item.has(MF_GRAYED);
  // Unselected cells need no fill, because paint() has already covered the whole window with the
  // menu colour.
  if (selected) FillColor(dc, cell, grayed ? COLOR_BTNFACE : COLOR_HIGHLIGHT);
  const SystemColor enabledInk = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  const SystemColor ink = grayed ? COLOR_GRAYTEXT : enabledInk;
  const ItemText text = Split(item.text);
  const int top = cell.top + kItemPadding;
  DrawLabel(dc, {cell.left + kGutter, top}, text.label, ink);
  DrawLabel(dc, {cell.right - kGutter - LabelSize(dc, text.shortcut).cx, top}, text.shortcut, ink);
  if (item.has(MF_CHECKED)) DrawCheckMark(dc, {cell.left + 6, middle}, ink);
  if (item.has(MF_POPUP))
    DrawArrow(dc, {cell.right - kGutter, cell.top, cell.right, cell.bottom}, Direction::Right, ink);
}

LRESULT MenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto open = openMenus.find(window);
  // CreateWindow returns before the map has the entry, and the destructor erases it before
  // DestroyWindow, so messages sent during either call get the default handling.
  if (message != WM_PAINT || open == openMenus.end()) return DefWindowProc(window, message, wParam, lParam);
  const Painting paint(window);
  open->second->paint(paint.hdc());
  return 0;
}

}  // namespace

void RegisterMenuClass() { RegisterClass({.lpfnWndProc = MenuProcedure, .lpszClassName = kClassName}); }

MenuWindow::MenuWindow(HMENU menu, HWND owner, const RECT& anchor, Side side) : menu_(menu) {
  for (MenuItem item : ItemsOf(menu)) {
    // The flag is set on this copy only, which is how items() can tell the tracking code what
    // cannot be chosen.
    if (!item.has(MF_SEPARATOR) && !IsItemAvailable(item, owner)) item.flags |= MF_GRAYED;
    items_.push_back(std::move(item));
  }
  const SIZE size = layOut();
  const POINT position = PositionFor(size, anchor, side);
  // Must come before CreateWindow: the window is created visible, and the patch is meant to hold
  // what lies under it.
  covered_.emplace(RectAt(position, size));
  window_ = CreateWindow({.className = kClassName,
                          .style = WS_POPUP | WS_VISIBLE,
                          .exStyle = WS_EX_TOPMOST | kNeverActiveExStyle,
                          .position = position,
                          .size = size});
  openMenus[window_] = this;
}

MenuWindow::~MenuWindow() {
  // The windows beneath are still asked to repaint, but a command that copies the screen runs before they can.
  covered_->restore();
  openMenus.erase(window_);
  DestroyWindow(window_);
}

SIZE MenuWindow::layOut() {
  // There is no window yet, so the text is measured on a memory DC with the font that paint() will
  // select.
  const Owned dc(CreateCompatibleDC());
  const Selected font(dc, DesktopFont());
  const int itemHeight = GetTextMetrics(dc).tmHeight + 2 * kItemPadding;
  // Also the width of a menu without items, which comes out as 46 by 6.
  int width = 2 * kGutter;
  for (const MenuItem& item : items_) width = std::max(width, ItemWidth(dc, item));

  POINT next{kMargin, kMargin};
  int bottom = kMargin;
  for (const MenuItem& item : items_) {
    const int height = item.has(MF_SEPARATOR) ? kSeparatorHeight : itemHeight;
    // All columns are as wide as the widest item. On a screen 480 high with items of 20, the 23rd
    // ends at 463; the next would need 463 + 20 + 3 = 486, so it starts a new column.
    if (next.y + height + kMargin > DesktopWindow().rect.bottom) next = {next.x + width, kMargin};
    cells_.push_back(RectAt(next, {width, height}));
    next.y += height;
    // `next.y` starts again with each column, so the lowest end is kept apart.
    bottom = std::max(bottom, next.y);
  }
  return {next.x + width + kMargin, bottom + kMargin};
}

RECT MenuWindow::rect() const { return GetWindowRect(window_); }

RECT MenuWindow::itemRect(size_t index) const { return Moved(cells_[index], rect().left, rect().top); }

// Grayed items and separators are found too, so the caller has to look at their flags. The margins
// give none.
std::optional<size_t> MenuWindow::itemAt(POINT point) const {
  for (size_t index = 0; index < cells_.size(); ++index) {
    if (itemRect(index).contains(point)) return index;
  }
  return std::nullopt;
}

void MenuWindow::select(std::optional<size_t> index) {
  // The braces are evaluated left to right: the old selection comes out first, then the new one,
  // and both cells are marked for repainting. An index given here must be within `cells_`.
  for (const auto& changed : {std::exchange(selection_, index), index}) {
    if (changed) InvalidateRect(window_, cells_[*changed]);
  }
}

void MenuWindow::paint(HDC dc) const {
  const Selected font(dc, DesktopFont());
  FillColor(dc, GetClientRect(window_), COLOR_MENU);
  FrameColor(dc, GetClientRect(window_), COLOR_WINDOWFRAME);
  // An empty `selection_` equals no index, so nothing is then highlighted.
  for (size_t index = 0; index < items_.size(); ++index)
    DrawItem(dc, items_[index], cells_[index], index == selection_);
}

}  // namespace win16
