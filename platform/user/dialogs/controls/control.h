// The object behind the window of a control or a dialog. It is made at WM_CREATE and lives until the window is gone
// and its last message has returned, so a notice may destroy the control that sends it.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_CONTROL_H
#define QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_CONTROL_H

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/controls/text_layout.h"
#include "platform/user/look.h"
#include "platform/user/user.h"

namespace win16 {

// The low bits of a style say what kind of button or static it is.
constexpr uint32_t kControlKindMask = 0xF;

class Control {
 public:
  // What the dialog's keys make of a control.
  enum class Role { Decoration, PushButton, RadioButton, Field, Dialog };
  using Factory = std::shared_ptr<Control> (*)(HWND window, const CREATESTRUCT& request);

  Control(HWND window, const CREATESTRUCT& request) : window_(window), style_(request.style) {}
  virtual ~Control() = default;

  template <class Kind = Control>
  static std::shared_ptr<Kind> Of(HWND window) {
    return std::dynamic_pointer_cast<Kind>(Find(window));
  }

  template <Factory kMake>
  static void Register(std::string_view className, UINT classStyle = 0, StandardCursor cursor = IDC_ARROW) {
    const WNDPROC procedure = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      return Deliver(kMake, {window, message, wParam, lParam});
    };
    RegisterClass(
        {.style = classStyle, .lpfnWndProc = procedure, .hCursor = LoadCursor(cursor), .lpszClassName = className});
  }

  HWND window() const { return window_; }
  std::vector<std::shared_ptr<Control>> children() const;
  // Itself included.
  std::vector<std::shared_ptr<Control>> siblings() const;

  virtual Role role() const { return Role::Decoration; }
  virtual char mnemonic() const { return 0; }
  virtual bool isDefaultButton() const { return false; }
  // Whether it has a use of its own, just now, for Enter and Escape.
  virtual bool wantsEnterAndEscape() const { return false; }
  // The focus is brought here by keyboard.
  virtual void enter() { SetFocus(window_); }
  virtual void click() {}

 protected:
  // Overriders pass on what they do not deal with.
  virtual LRESULT handle(const MSG& message);
  // The control's font is selected, and the context's state is restored afterwards.
  virtual void paint(HDC dc) = 0;
  virtual void fontChanged() {}

  bool hasStyle(uint32_t bits) const { return (style_ & bits) != 0; }
  uint32_t kind() const { return style_ & kControlKindMask; }
  RECT bounds() const { return GetClientRect(window_); }
  bool focused() const { return GetFocus() == window_; }
  bool enabled() const { return IsWindowEnabled(window_); }
  bool captured() const { return GetCapture() == window_; }
  SystemColor textColor() const { return enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT; }
  HFONT font() const { return font_ ? font_ : DesktopFont(); }
  const TextLayout& layout();
  void repaint() const { InvalidateRect(window_, std::nullopt, false); }
  void notifyParent(int code) const;

 private:
  static std::shared_ptr<Control> Find(HWND window);
  static LRESULT Deliver(Factory make, const MSG& message);
  static std::vector<std::shared_ptr<Control>> ChildrenOf(HWND parent);
  void paintWindow();

  const HWND window_;
  const uint32_t style_;
  HFONT font_;
  std::optional<TextLayout> layout_;
};

template <class Kind>
std::shared_ptr<Control> MakeControl(HWND window, const CREATESTRUCT& request) {
  return std::make_shared<Kind>(window, request);
}

inline std::string_view TextParameter(LPARAM lParam) { return lParam ? &FromLParam<const char>(lParam) : ""; }

// These two depend on CTL3D.
SystemColor DialogColor();
// Draws the border and background of an edit or a list, kEdgeWidth inside which its contents go.
void DrawField(HDC dc, const RECT& area, SystemColor background);

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_CONTROL_H
