// The texts of a list box or a drop-down list, and which of them is chosen.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_CHOICE_LIST_H
#define QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_CHOICE_LIST_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/dialogs/controls/control.h"

namespace win16 {

class ChoiceList {
 public:
  static constexpr int kNone = -1;

  int size() const { return static_cast<int>(items_.size()); }
  bool has(int index) const { return index >= 0 && index < size(); }
  const std::string& operator[](int index) const { return items_[index]; }
  int chosen() const { return chosen_; }

  // An index out of range appends, or chooses nothing. Both give the index that came of it.
  int insert(int index, std::string_view text);
  int choose(int index) { return chosen_ = has(index) ? index : kNone; }

  // The item to which an arrow, page or end key, or an initial letter, leads.
  std::optional<int> targetOf(const MSG& keyMessage, int pageLines) const;

 private:
  std::optional<int> nextStartingWith(char initial) const;

  std::vector<std::string> items_;
  int chosen_ = kNone;
};

void DrawChoice(HDC dc, const TextLayout& layout, const RECT& row, std::string_view text, SystemColor color,
                bool highlighted);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_CHOICE_LIST_H
