#include "platform/user/dialogs/controls/choice_list.h"

#include <algorithm>

#include "platform/kernel/text.h"

namespace win16 {

int ChoiceList::insert(int index, std::string_view text) {
  if (!has(index)) index = size();
  items_.emplace(items_.begin() + index, text);
  if (chosen_ >= index) ++chosen_;
  return index;
}

std::optional<int> ChoiceList::targetOf(const MSG& keyMessage, int pageLines) const {
  if (keyMessage.message == WM_CHAR) return nextStartingWith(static_cast<char>(keyMessage.wParam));
  if (keyMessage.message != WM_KEYDOWN || items_.empty()) return std::nullopt;
  const std::pair<WPARAM, int> moves[] = {{VK_UP, -1},          {VK_DOWN, 1},       {VK_PRIOR, -pageLines},
                                          {VK_NEXT, pageLines}, {VK_HOME, -size()}, {VK_END, size()}};
  for (const auto& [key, distance] : moves) {
    if (key == keyMessage.wParam) return std::clamp(chosen_ + distance, 0, size() - 1);
  }
  return std::nullopt;
}

std::optional<int> ChoiceList::nextStartingWith(char initial) const {
  for (int distance = 1; distance <= size(); ++distance) {
    const int index = (chosen_ + distance) % size();
    if (StartsWithIgnoringCase(items_[index], {&initial, 1})) return index;
  }
  return std::nullopt;
}

void DrawChoice(HDC dc, const TextLayout& layout, const RECT& row, std::string_view text, SystemColor color,
                bool highlighted) {
  constexpr int kIndent = 3;
  if (highlighted) FillColor(dc, row, COLOR_HIGHLIGHT);
  layout.draw(dc, {row.left + kIndent, row.top + (row.height() - layout.lineHeight()) / 2}, text,
              highlighted ? COLOR_HIGHLIGHTTEXT : color);
}

}  // namespace win16
