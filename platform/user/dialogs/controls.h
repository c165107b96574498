// The built-in window classes "button", "static", "edit", "listbox" and "combobox": styles, messages and notices.
// A notice is a WM_COMMAND to the parent: wParam the id, lParam the control (low word) and the code (high word).
// A text in lParam is a pointer to characters ended by a zero.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_H
#define QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_H

#include <cstdint>

#include "platform/handles.h"

namespace win16 {

constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_RADIOBUTTON = 0x4;
constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;  // Checks itself, and clears the others of its group.
constexpr uint32_t BS_OWNERDRAW = 0xB;
constexpr unsigned BM_GETCHECK = 0x400;
constexpr unsigned BM_SETCHECK = 0x401;
constexpr int BN_CLICKED = 0;

constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_USERITEM = 0xA;  // A picture: the dialog procedure draws it at WM_PAINT.
constexpr uint32_t SS_NOPREFIX = 0x80;

// Edits, list boxes and drop-down lists draw their own borders and scroll bars, and always scroll.
constexpr uint32_t ES_MULTILINE = 0x0004;  // Lines end with CR LF, and long ones wrap.
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t ES_READONLY = 0x0800;
constexpr unsigned EM_SETSEL = 0x401;      // lParam: start (low word) and end; from 32767 up each means the text's end.
constexpr unsigned EM_REPLACESEL = 0x412;  // lParam: the text.
constexpr unsigned EM_LIMITTEXT = 0x415;   // wParam: how many characters the user may enter.

constexpr unsigned LB_ADDSTRING = 0x401;     // lParam: the text.
constexpr unsigned LB_INSERTSTRING = 0x402;  // wParam: the position; lParam: the text.
constexpr unsigned LB_RESETCONTENT = 0x405;
constexpr unsigned LB_SETCURSEL = 0x407;
constexpr unsigned LB_GETCURSEL = 0x409;
constexpr unsigned LB_GETTEXT = 0x40A;  // wParam: the position; lParam: a pointer to the std::string to fill.
constexpr LRESULT LB_ERR = -1;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

// Every combo box is a drop-down list. It is one line high whatever its template says.
constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr unsigned CB_GETCURSEL = 0x407;
constexpr unsigned CB_INSERTSTRING = 0x40A;  // wParam: the position; lParam: the text.
constexpr unsigned CB_SETCURSEL = 0x40E;
constexpr int CBN_SELCHANGE = 1;

// Makes these classes known. USER calls it before it looks up its first class.
void RegisterControlClasses();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_H
