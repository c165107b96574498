// The "combobox" class: one line that shows the choice and drops a list of them all. The dropped list is a popup that
// only paints; the control keeps the focus and the mouse.

#include <functional>

#include "platform/user/dialogs/controls/choice_list.h"

namespace win16 {
namespace {

constexpr std::string_view kPopupClass = "#DroppedList";
constexpr int kRowPadding = 2;

class DroppedList final : public Control {
 public:
  using Painter = std::function<void(HDC)>;

  DroppedList(HWND window, const CREATESTRUCT& request)
      : Control(window, request), painter_(FromLParam<const Painter>(request.param)) {}

 private:
  void paint(HDC dc) override { painter_(dc); }

  Painter painter_;
};

class DropDownList final : public Control {
 public:
  using Control::Control;

  Role role() const override { return Role::Field; }
  bool wantsEnterAndEscape() const override { return dropped(); }

 private:
  bool dropped() const { return static_cast<bool>(popup_); }
  int rowHeight() { return layout().lineHeight() + kRowPadding; }

  void fontChanged() override {
    SetWindowPos(window(), {}, 0, 0, bounds().width(), rowHeight() + 2 * (kEdgeWidth + 1),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  LRESULT handle(const MSG& message) override {
    if (handleMouse(message) || handleKey(message)) return 0;
    switch (message.message) {
      case CB_INSERTSTRING:
        return items_.insert(message.wParam, TextParameter(message.lParam));
      case CB_SETCURSEL:
        show(message.wParam);
        return items_.chosen();
      case CB_GETCURSEL:
        return items_.chosen();
      case WM_KILLFOCUS:
        close(true);
        break;
      case WM_DESTROY:
        close(false);
        break;
      default:
        break;
    }
    return Control::handle(message);
  }

  bool handleMouse(const MSG& message) {
    if (message.message != WM_LBUTTONDOWN && message.message != WM_MOUSEMOVE && message.message != WM_LBUTTONUP) {
      return false;
    }
    if (const auto row = rowAt(MAKEPOINT(message.lParam))) {
      if (*row != items_.chosen()) show(*row);
      if (message.message == WM_LBUTTONUP) close(true);
    } else if (message.message == WM_LBUTTONDOWN) {
      if (dropped()) {
        close(false);
      } else {
        drop();
      }
    }
    return true;
  }

  bool handleKey(const MSG& message) {
    const WPARAM key = message.wParam;
    const bool plain = message.message == WM_KEYDOWN;
    if ((plain && (key == VK_F4 || key == VK_SPACE)) ||
        (message.message == WM_SYSKEYDOWN && (key == VK_DOWN || key == VK_UP))) {
      if (dropped()) {
        close(true);
      } else {
        drop();
      }
    } else if (plain && (key == VK_RETURN || key == VK_ESCAPE)) {
      close(key == VK_RETURN);
    } else if (const auto target = items_.targetOf(message, items_.size())) {
      show(*target);
      if (!dropped()) notifyParent(CBN_SELCHANGE);
    } else {
      return false;
    }
    return true;
  }

  std::optional<int> rowAt(POINT point) {
    if (!dropped()) return std::nullopt;
    const RECT rows = Inset(GetWindowRect(popup_), 1);
    point = ClientToScreen(window(), point);
    if (!rows.contains(point)) return std::nullopt;
    return (point.y - rows.top) / rowHeight();
  }

  void show(int index) {
    items_.choose(index);
    repaint();
    if (dropped()) InvalidateRect(popup_);
  }

  void drop() {
    SetFocus(window());
    const RECT field = GetWindowRect(window());
    const int height = items_.size() * rowHeight() + 2;
    const bool fitsBelow = field.bottom + height <= GetSystemMetrics(SM_CYSCREEN);
    const DroppedList::Painter painter = [this](HDC dc) { paintRows(dc); };
    popup_ = CreateWindow({.className = kPopupClass,
                           .style = WS_POPUP,
                           .exStyle = WS_EX_TOPMOST,
                           .position = {field.left, fitsBelow ? field.bottom : field.top - height},
                           .size = {field.width(), height},
                           .param = ToLParam(painter)});
    ShowWindow(popup_, SW_SHOWNA);
    SetCapture(window());
    choiceBeforeDropping_ = items_.chosen();
    repaint();
  }

  void close(bool keepChoice) {
    if (!dropped()) return;
    if (captured()) ReleaseCapture();
    DestroyWindow(std::exchange(popup_, {}));
    show(keepChoice ? items_.chosen() : choiceBeforeDropping_);
    if (items_.chosen() != choiceBeforeDropping_) notifyParent(CBN_SELCHANGE);
  }

  void paint(HDC dc) override {
    DrawField(dc, bounds(), enabled() ? COLOR_WINDOW : DialogColor());
    RECT button = Inset(bounds(), kEdgeWidth);
    button.left = button.right - GetSystemMetrics(SM_CXVSCROLL);
    FillColor(dc, button, COLOR_BTNFACE);
    DrawEdge(dc, button, dropped() ? Edge::Sunken : Edge::Raised);
    DrawArrow(dc, button, Direction::Down, textColor());

    const RECT line = Inset({kEdgeWidth, button.top, button.left, button.bottom}, 1);
    IntersectClipRect(dc, line);
    DrawChoice(dc, layout(), line, items_.has(items_.chosen()) ? items_[items_.chosen()] : "", textColor(),
               focused() && !dropped());
  }

  void paintRows(HDC dc) {
    const RECT area = GetClientRect(popup_);
    SelectObject(dc, font());
    FillColor(dc, area, COLOR_WINDOW);
    for (int index = 0; index < items_.size(); ++index) {
      const RECT row = Moved({0, 0, area.width() - 2, rowHeight()}, 1, 1 + index * rowHeight());
      DrawChoice(dc, layout(), row, items_[index], COLOR_WINDOWTEXT, index == items_.chosen());
    }
    FrameColor(dc, area, COLOR_WINDOWFRAME);
  }

  ChoiceList items_;
  HWND popup_;
  int choiceBeforeDropping_ = ChoiceList::kNone;
};

}  // namespace

void RegisterComboBoxClass() {
  Control::Register<MakeControl<DropDownList>>("combobox");
  Control::Register<MakeControl<DroppedList>>(kPopupClass);
}

}  // namespace win16
