// The "listbox" class: an unsorted list from which one line is chosen.

#include <algorithm>

#include "platform/user/dialogs/controls/choice_list.h"
#include "platform/user/dialogs/controls/scrolling_field.h"

namespace win16 {
namespace {

class ListBox final : public ScrollingField {
 public:
  using ScrollingField::ScrollingField;

 private:
  int lineCount() const override { return items_.size(); }

  LRESULT handle(const MSG& message) override {
    if (handleScrollBar(message) || handleInput(message)) return 0;
    switch (message.message) {
      case LB_ADDSTRING:
      case LB_INSERTSTRING:
        repaint();
        return items_.insert(message.message == LB_ADDSTRING ? items_.size() : message.wParam,
                             TextParameter(message.lParam));
      case LB_RESETCONTENT:
        items_ = {};
        scrollTo(0);
        return 0;
      case LB_SETCURSEL:
        reveal(items_.choose(message.wParam));
        return items_.chosen();
      case LB_GETCURSEL:
        return items_.chosen();
      case LB_GETTEXT:
        if (!items_.has(message.wParam)) return LB_ERR;
        return std::ssize(FromLParam<std::string>(message.lParam) = items_[message.wParam]);
      default:
        return Control::handle(message);
    }
  }

  bool handleInput(const MSG& message) {
    const int pointedAt = lineAt(MAKEPOINT(message.lParam).y);
    switch (message.message) {
      case WM_LBUTTONDOWN:
        SetFocus(window());
        SetCapture(window());
        userChose(pointedAt);
        return true;
      case WM_MOUSEMOVE:
        if (captured() && pointedAt != items_.chosen()) userChose(pointedAt);
        return true;
      case WM_LBUTTONUP:
        if (captured()) ReleaseCapture();
        return true;
      case WM_LBUTTONDBLCLK:
        if (pointedAt != items_.chosen()) userChose(pointedAt);
        if (items_.has(pointedAt)) notifyParent(LBN_DBLCLK);
        return true;
      default:
        const auto target = items_.targetOf(message, pageLines());
        if (target) userChose(*target);
        return target.has_value();
    }
  }

  void userChose(int index) {
    if (!items_.has(index)) return;
    reveal(items_.choose(index));
    notifyParent(LBN_SELCHANGE);
  }

  void paintLine(HDC dc, int line, const RECT& area) override {
    DrawChoice(dc, layout(), area, items_[line], textColor(), line == items_.chosen());
  }

  void paint(HDC dc) override {
    ScrollingField::paint(dc);
    // Around the whole view, so that it shows in an empty or scrolled list too.
    if (focused()) DrawFocusRect(dc, view());
  }

  ChoiceList items_;
};

}  // namespace

void RegisterListBoxClass() { Control::Register<MakeControl<ListBox>>("listbox", CS_DBLCLKS); }

}  // namespace win16
