// The "button" class: push buttons, owner-drawn buttons, radio buttons and group boxes.

#include <algorithm>
#include <cmath>

#include "platform/user/dialogs/controls/control.h"
#include "platform/user/dialogs/dialog_keys.h"

namespace win16 {
namespace {

// Goes down under the left button or the space bar, and clicks when let go.
class Button : public Control {
 public:
  using Control::Control;

  char mnemonic() const override { return LabelMnemonic(GetWindowText(window())); }
  void click() override { notifyParent(BN_CLICKED); }

 protected:
  bool pressed() const { return pressed_; }

  LRESULT handle(const MSG& message) override {
    switch (message.message) {
      case WM_LBUTTONDOWN:
        SetFocus(window());
        SetCapture(window());
        press(true);
        return 0;
      case WM_MOUSEMOVE:
        if (captured()) press(bounds().contains(MAKEPOINT(message.lParam)));
        return 0;
      case WM_LBUTTONUP:
        if (letGo()) click();
        return 0;
      case WM_KEYDOWN:
        if (message.wParam == VK_SPACE) press(true);
        break;
      case WM_KEYUP:
        if (message.wParam == VK_SPACE && letGo()) click();
        break;
      case WM_KILLFOCUS:
        letGo();
        break;
      default:
        break;
    }
    return Control::handle(message);
  }

 private:
  void press(bool down) {
    if (std::exchange(pressed_, down) != down) repaint();
  }

  bool letGo() {
    const bool wasPressed = pressed_;
    if (captured()) ReleaseCapture();
    press(false);
    return wasPressed;
  }

  bool pressed_ = false;
};

class PushButton final : public Button {
 public:
  using Button::Button;

  Role role() const override { return Role::PushButton; }
  bool isDefaultButton() const override { return kind() == BS_DEFPUSHBUTTON; }

 private:
  LRESULT handle(const MSG& message) override {
    if (message.message == WM_SETFOCUS || message.message == WM_KILLFOCUS) {
      // The heavy outline moves with the focus.
      for (const auto& sibling : siblings()) {
        if (sibling->isDefaultButton()) InvalidateRect(sibling->window());
      }
    }
    return Button::handle(message);
  }

  void paint(HDC dc) override {
    RECT face = bounds();
    FillColor(dc, face, COLOR_BTNFACE);
    if (ButtonForEnter(GetParent(window())) == window()) {
      FrameColor(dc, face, COLOR_WINDOWFRAME);
      face = Inset(face, 1);
    }
    DrawEdge(dc, face, pressed() ? Edge::Sunken : Edge::Raised);

    const std::string label = GetWindowText(window());
    const SIZE size = LabelSize(dc, label);
    const int shift = pressed() ? 1 : 0;
    DrawLabel(dc, {(bounds().width() - size.cx) / 2 + shift, (bounds().height() - size.cy) / 2 + shift}, label,
              enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    if (focused()) DrawFocusRect(dc, Inset(face, kEdgeWidth + 1));
  }
};

class OwnerDrawnButton final : public Button {
 public:
  using Button::Button;

  Role role() const override { return Role::PushButton; }

 private:
  void paint(HDC dc) override {
    const UINT state = (pressed() ? ODS_SELECTED : 0) | (enabled() ? 0 : ODS_DISABLED) | (focused() ? ODS_FOCUS : 0);
    const DRAWITEMSTRUCT item{static_cast<UINT>(GetDlgCtrlID(window())), state, window(), dc, bounds()};
    SendMessage(GetParent(window()), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), ToLParam(item));
  }
};

class RadioButton final : public Button {
 public:
  using Button::Button;

  Role role() const override { return Role::RadioButton; }

  void click() override {
    if (kind() == BS_AUTORADIOBUTTON) {
      for (const HWND member : RadioGroup(*this)) SendMessage(member, BM_SETCHECK, member == window());
    }
    Button::click();
  }

 private:
  static constexpr int kDiameter = 13;
  static constexpr int kLabelLeft = kDiameter + 5;

  LRESULT handle(const MSG& message) override {
    if (message.message == BM_GETCHECK) return checked_;
    if (message.message != BM_SETCHECK) return Button::handle(message);
    checked_ = message.wParam != 0;
    repaint();
    return 0;
  }

  void paint(HDC dc) override {
    FillColor(dc, bounds(), DialogColor());
    paintDial(dc, (bounds().height() - kDiameter) / 2);
    const std::string label = GetWindowText(window());
    const SIZE size = LabelSize(dc, label);
    const int top = (bounds().height() - size.cy) / 2;
    DrawLabel(dc, {kLabelLeft, top}, label, textColor());
    const RECT outline{kLabelLeft - 2, top - 1, kLabelLeft + size.cx + 2, top + size.cy + 1};
    if (focused()) DrawFocusRect(dc, Intersection(outline, bounds()));
  }

  void paintDial(HDC dc, int top) const {
    constexpr int kRadius = kDiameter / 2;
    const SystemColor well = pressed() || !enabled() ? COLOR_BTNFACE : COLOR_WINDOW;
    for (int y = -kRadius; y <= kRadius; ++y) {
      for (int x = -kRadius; x <= kRadius; ++x) {
        const long ring = std::lround(std::hypot(x, y));
        if (ring > kRadius) continue;
        const SystemColor inside = checked_ && ring <= kRadius / 2 ? textColor() : well;
        SetPixel(dc, kRadius + x, top + kRadius + y, GetSysColor(ring == kRadius ? COLOR_WINDOWFRAME : inside));
      }
    }
  }

  bool checked_ = false;
};

// It lies over the controls it surrounds, so it paints only its frame and title.
class GroupBox final : public Control {
 public:
  using Control::Control;

  char mnemonic() const override { return LabelMnemonic(GetWindowText(window())); }

 private:
  void paint(HDC dc) override {
    constexpr int kIndent = 9, kGap = 3;
    RECT frame = bounds();
    frame.top = layout().lineHeight() / 2;
    DrawEdge(dc, frame, Edge::Etched);
    const std::string title = GetWindowText(window());
    if (title.empty()) return;
    const SIZE size = LabelSize(dc, title);
    FillColor(dc, {kIndent - kGap, 0, kIndent + size.cx + kGap, size.cy}, DialogColor());
    DrawLabel(dc, {kIndent, 0}, title, textColor());
  }
};

std::shared_ptr<Control> MakeButton(HWND window, const CREATESTRUCT& request) {
  switch (request.style & kControlKindMask) {
    case BS_GROUPBOX:
      return MakeControl<GroupBox>(window, request);
    case BS_OWNERDRAW:
      return MakeControl<OwnerDrawnButton>(window, request);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return MakeControl<RadioButton>(window, request);
    default:
      return MakeControl<PushButton>(window, request);
  }
}

}  // namespace

void RegisterButtonClass() { Control::Register<MakeButton>("button"); }

}  // namespace win16
