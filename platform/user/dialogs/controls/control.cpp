#include "platform/user/dialogs/controls/control.h"

#include <map>

#include "platform/user/dialogs/dialog_keys.h"
#include "platform/user/dialogs/dialog_window.h"

namespace win16 {
namespace {

// Never destroyed: a dialog still open at exit would delete its font after GDI has gone.
std::map<HWND, std::shared_ptr<Control>>& LiveControls() {
  static auto* const controls = new std::map<HWND, std::shared_ptr<Control>>;
  return *controls;
}

}  // namespace

void RegisterControlClasses() {
  LiveControls().clear();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterDialogClass();
}

std::shared_ptr<Control> Control::Find(HWND window) {
  const auto found = LiveControls().find(window);
  return found == LiveControls().end() ? nullptr : found->second;
}

LRESULT Control::Deliver(Factory make, const MSG& message) {
  if (message.message == WM_CREATE) {
    LiveControls()[message.hwnd] = make(message.hwnd, FromLParam<const CREATESTRUCT>(message.lParam));
  }
  const std::shared_ptr<Control> control = Find(message.hwnd);
  if (!control) return DefWindowProc(message.hwnd, message.message, message.wParam, message.lParam);
  if (message.message == WM_NCDESTROY) LiveControls().erase(message.hwnd);
  return HandleDialogKey(*control, message) ? 0 : control->handle(message);
}

std::vector<std::shared_ptr<Control>> Control::ChildrenOf(HWND parent) {
  std::vector<std::shared_ptr<Control>> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (auto control = Find(child)) children.push_back(std::move(control));
  }
  return children;
}

std::vector<std::shared_ptr<Control>> Control::children() const { return ChildrenOf(window_); }

std::vector<std::shared_ptr<Control>> Control::siblings() const { return ChildrenOf(GetParent(window_)); }

LRESULT Control::handle(const MSG& message) {
  switch (message.message) {
    case WM_PAINT:
      paintWindow();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETFONT:
      return font_.value;
    case WM_SETFONT:
      font_ = HFONT{message.wParam};
      layout_.reset();
      fontChanged();
      repaint();
      return 0;
    case WM_NCHITTEST:
      if (role() == Role::Decoration) return HTTRANSPARENT;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
      repaint();
      break;
    default:
      break;
  }
  return DefWindowProc(window_, message.message, message.wParam, message.lParam);
}

void Control::paintWindow() {
  const Painting painting(window_);
  const SavedDC saved(painting.hdc());
  SelectObject(painting.hdc(), font());
  paint(painting.hdc());
}

const TextLayout& Control::layout() {
  if (!layout_) layout_.emplace(font());
  return *layout_;
}

void Control::notifyParent(int code) const {
  const auto id = static_cast<WPARAM>(GetDlgCtrlID(window_));
  SendMessage(GetParent(window_), WM_COMMAND, id, MAKELPARAM(window_.value, code));
}

}  // namespace win16
