/*
 * Shows a modal about box and paints its logo by hand. The dialog procedure centres the box when
 * it opens, draws the logo on paint and command messages, and closes on OK or Cancel.
 */
#include "frontend/control/about_box.h"

#include "frontend/program.h"
#include "include/dialog_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/os/frontend_hooks.h"

namespace quorix {

using namespace win16;

namespace {

constexpr SIZE kLogoSize{86, 72};

void DrawAboutLogo(HWND control) {
  const Owned logo(LoadBitmap("GREYLOGO"));
  const WindowDC target(control);
  const Owned source(CreateCompatibleDC(target));
  // Declared last so that it is destroyed first, ending the selection before the bitmap and its
  // device context are released.
  const Selected selected(source, logo);
  const RECT box = GetWindowRect(control);
  // Centres the logo: a control 100 pixels wide leaves (100 - 86) / 2 = 7 on the left.
  BitBlt(target, (box.width() - kLogoSize.cx) / 2, (box.height() - kLogoSize.cy) / 2, kLogoSize.cx, kLogoSize.cy,
         source, 0, 0, SRCCOPY);
}

bool AboutBoxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    if (!SerialLoginChosen()) SetDlgItemText(dialog, about_box::kAcknowledgement, "");
    return true;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, IDOK);
    return true;
  }
  // Returns false after drawing, so the message still gets its default handling.
  if (message == WM_COMMAND || message == WM_PAINT) DrawAboutLogo(GetDlgItem(dialog, about_box::kLogo));
  return false;
}

}  // namespace

void ShowAboutBox(HWND owner) { DialogBox(ProgramInstance, about_box::kTemplate, owner, AboutBoxDlgProc); }

}  // namespace quorix
