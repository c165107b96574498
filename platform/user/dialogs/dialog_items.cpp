// Reaching a dialog's controls by their ids.

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"

namespace win16 {

// Looks at direct children only, in window order, so the first of several with the same id is
// found. Without a match the result is null.
HWND GetDlgItem(HWND dialog, int id) {
  if (!dialog) return {};
  HWND child = GetWindow(dialog, GW_CHILD);
  while (child && GetDlgCtrlID(child) != id) child = GetWindow(child, GW_HWNDNEXT);
  return child;
}

std::string GetDlgItemText(HWND dialog, int id, size_t maxLength) {
  return GetWindowText(GetDlgItem(dialog, id)).substr(0, maxLength);
}

void SetDlgItemText(HWND dialog, int id, std::string_view text) { SetWindowText(GetDlgItem(dialog, id), text); }

// The functions here that send to a control by id go through this one, and repeat the search at
// each call.
LRESULT SendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam, const std::string& text) {
  return SendDlgItemMessage(dialog, id, message, wParam, ToLParam(*text.c_str()));
}

// Every id in the range gets the message, both ends included. A checkedId outside the range leaves
// all of them unchecked.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkedId) {
  for (int id = firstId; id <= lastId; ++id) SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkedId);
}

bool IsDlgButtonChecked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK) != 0; }

}  // namespace win16
