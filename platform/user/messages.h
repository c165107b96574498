// Messages, the one queue they wait in, timers and hooks.
// Sent messages are plain calls. The queue gives posted messages first, then input, WM_QUIT, paints and timers.

#ifndef QUORIX_PLATFORM_USER_MESSAGES_H
#define QUORIX_PLATFORM_USER_MESSAGES_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/handles.h"

namespace win16 {

using UINT = unsigned;

// Where lParam points at a record, its type is given.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;  // const CREATESTRUCT; -1 refuses.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;  // Low word of lParam: the other window; high word: minimized.
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;  // const std::string_view.
constexpr UINT WM_GETTEXT = 0x000D;  // std::string, to be filled.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;  // MINMAXINFO.
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_DRAWITEM = 0x002B;  // const DRAWITEMSTRUCT.
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;  // WINDOWPOS.
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;   // const WINDOWPOS.
constexpr UINT WM_NCDESTROY = 0x0082;          // The last message, after the children have gone.
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;  // wParam: the id; lParam: the control, and its notice in the high word.
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;  // Only for classes with CS_DBLCLKS.
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_CHANGECBCHAIN = 0x030D;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_USER = 0x0400;

// wParam of WM_ACTIVATE and WM_SIZE, and the answers to WM_MOUSEACTIVATE and WM_NCHITTEST.
constexpr WPARAM WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
constexpr int MA_ACTIVATE = 1, MA_NOACTIVATE = 3;
constexpr int HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3, HTMINBUTTON = 8,
              HTMAXBUTTON = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15,
              HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20;

// wParam of WM_SYSCOMMAND. The low four bits are the desktop's own.
constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060,
                 SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120, SC_TASKLIST = 0xF130;
constexpr WPARAM kSystemCommandMask = 0xFFF0;

struct MSG {
  HWND hwnd;
  UINT message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;
  POINT pt;
};

constexpr UINT ODS_SELECTED = 0x01, ODS_DISABLED = 0x04, ODS_FOCUS = 0x10;
struct DRAWITEMSTRUCT {
  UINT CtlID = 0;
  UINT itemState = 0;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
};

// A record's way into an lParam, and out again.
template <class Record>
LPARAM ToLParam(Record& record) {
  return reinterpret_cast<LPARAM>(&record);
}
template <class Record>
Record& FromLParam(LPARAM lParam) {
  return *reinterpret_cast<Record*>(lParam);
}

constexpr HWND HWND_BROADCAST{0xFFFF};

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// False for a dead window or a full queue.
bool PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);

enum PeekMode { PM_NOREMOVE, PM_REMOVE };
// Never blocks, and polls the descriptors at most once a tick.
std::optional<MSG> PeekMessage(PeekMode mode);
// Sleeps until a message is due or a watched descriptor has been served.
void WaitMessage();
// For modal loops: sleeps until there is a message. At WM_QUIT it gives none, and leaves that for the outer loop.
std::optional<MSG> GetMessage();
bool TranslateMessage(const MSG& message);
LRESULT DispatchMessage(const MSG& message);

// The tick count of the message last taken from the queue.
uint32_t GetMessageTime();
// The queue grows as needed, so every size is granted.
bool SetMessageQueue(int size);
UINT RegisterWindowMessage(std::string_view name);

using TIMERPROC = void (*)(HWND window, UINT message, UINT id, uint32_t time);
// Gives the timer's id, which is chosen here when there is no window; 0 for a dead window.
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure = nullptr);
bool KillTimer(HWND window, UINT id);

enum HookKind {
  WH_MSGFILTER,  // code: MSGF_; lParam: const MSG.
  WH_KEYBOARD,   // wParam: the virtual key; lParam: the key data.
  WH_MOUSE,      // wParam: the message; lParam: const MOUSEHOOKSTRUCT.
};
constexpr int HC_ACTION = 0;
constexpr int MSGF_DIALOGBOX = 0, MSGF_MENU = 2;
struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  int wHitTestCode = HTNOWHERE;
};

using HHOOK = Handle<struct HookTag>;
// A result other than 0 swallows the message.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
HHOOK SetWindowsHookEx(HookKind kind, HOOKPROC procedure);
bool UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Offers a modal loop's message to the WH_MSGFILTER hooks; true when one swallowed it.
bool CallMsgFilter(const MSG& message, int code);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_MESSAGES_H
