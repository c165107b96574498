/*
 * Keeps a small popup window under each minimized window to show its title. UpdateIconTitle
 * creates, places or destroys the popup to match the state of its owner, and TitleProcedure paints
 * it and hands mouse presses on to that owner. Measuring and painting share the same text, font
 * and padding, so the popup fits what is drawn in it.
 */
#include "platform/user/frames/icon_titles.h"

#include "platform/gdi/gdi.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/look.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

constexpr std::string_view kClassName = "#icontitle";
constexpr SIZE kPadding{4, 1};
constexpr int kGap = 3;

std::string ShownText(HDC dc, const Window& icon) {
  // Leaves 96 - 8 - 2 = 86 pixels for the text.
  return ShortenedToFit(dc, icon.text, kIconCell.cx - 2 * kPadding.cx - 2);
}

RECT TitleRect(const Window& icon) {
  const Owned dc(CreateCompatibleDC());
  const Selected font(dc, DesktopFont());
  const SIZE text = GetTextExtentPoint(dc, ShownText(dc, icon));
  const SIZE size{text.cx + 2 * kPadding.cx, text.cy + 2 * kPadding.cy};
  // Centred under the icon, and it may stick out on both sides: a title 48 wide under an icon 36
  // wide at 100 starts at 94.
  return RectAt({icon.rect.left + (icon.rect.width() - size.cx) / 2, icon.rect.bottom + kGap}, size);
}

void PaintTitle(HWND title, const Window& icon) {
  const bool active = icon.handle == GetActiveWindow();
  const Painting paint(title);
  FillColor(paint.hdc(), GetClientRect(title), active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  SelectObject(paint.hdc(), DesktopFont());
  DrawPlainText(paint.hdc(), {kPadding.cx, kPadding.cy}, ShownText(paint.hdc(), icon),
                active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT);
}

LRESULT TitleProcedure(HWND title, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* icon = FindWindowRecord(GetWindow(title, GW_OWNER));
  // Without a record for the owner there is nothing to show or forward to.
  if (!icon) return DefWindowProc(title, message, wParam, lParam);
  const HWND owner = icon->handle;
  switch (message) {
    case WM_PAINT:
      PaintTitle(title, *icon);
      return 0;
    case WM_NCHITTEST:
      // Makes presses arrive as caption messages, which are passed on unchanged, so dragging the
      // title drags the icon.
      return HTCAPTION;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      if (!IsWindowEnabled(owner)) return 0;
      Activate(owner, WA_CLICKACTIVE, Raise::Yes);
      return SendMessage(owner, message, wParam, lParam);
    default:
      return DefWindowProc(title, message, wParam, lParam);
  }
}

}  // namespace

void RegisterIconTitleClass() { RegisterClass({.lpfnWndProc = TitleProcedure, .lpszClassName = kClassName}); }

void UpdateIconTitle(HWND handle) {
  Window* icon = FindWindowRecord(handle);
  if (!icon) return;
  if (!icon->has(WS_MINIMIZE | WS_VISIBLE) || icon->text.empty() || icon->dying) {
    // The handle is cleared before the window is destroyed, so code that runs during the
    // destruction no longer finds it here.
    DestroyWindow(std::exchange(icon->iconTitle, {}));
    return;
  }
  if (!icon->iconTitle) {
    icon->iconTitle =
        CreateWindow({.className = kClassName, .style = WS_POPUP, .exStyle = kNeverActiveExStyle, .parent = handle});
  }
  const RECT rect = TitleRect(*icon);
  // Placing the title behind the window that precedes the icon puts it directly above the icon in
  // the stacking order.
  SetWindowPos(icon->iconTitle, GetWindow(handle, GW_HWNDPREV), rect.left, rect.top, rect.width(), rect.height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The text or the active colours may have changed while the size stayed the same, so a repaint
  // is asked for explicitly.
  InvalidateRect(icon->iconTitle);
}

}  // namespace win16
