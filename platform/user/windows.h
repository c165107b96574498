// Window classes and windows: creating, placing, stacking, activating and painting them.
// Calls send their messages before they return, WM_PAINT excepted. A dead handle fails harmlessly everywhere.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_H
#define QUORIX_PLATFORM_USER_WINDOWS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles.h"
#include "platform/user/messages.h"

namespace win16 {

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT CS_DBLCLKS = 0x0008, CS_CLASSDC = 0x0040;
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = DefWindowProc;
  int cbWndExtra = 0;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  std::string_view lpszClassName;
};
// Names are compared without regard to case. False when the name is taken.
bool RegisterClass(const WNDCLASS& windowClass);

constexpr uint32_t WS_OVERLAPPED = 0;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr uint32_t WS_MAXIMIZE = 0x01000000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr uint32_t WS_VSCROLL = 0x00200000;  // The controls that take these two draw their own bars.
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t WS_GROUP = 0x00020000;  // For controls, which have no boxes.
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr uint32_t WS_EX_DLGMODALFRAME = 0x01;
constexpr uint32_t WS_EX_TOPMOST = 0x08;
constexpr uint32_t WS_EX_TRANSPARENT = 0x20;

constexpr int CW_USEDEFAULT = -0x8000;

struct CREATESTRUCT {
  std::string_view className;
  std::string_view title;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  POINT position;  // In the parent's client area. An x of CW_USEDEFAULT lets the desktop choose.
  SIZE size;
  HWND parent;  // The owner, unless the style has WS_CHILD.
  int id = 0;
  LPARAM param = 0;
};
HWND CreateWindow(const CREATESTRUCT& request);
// Its children and the popups it owns go with it. Other windows it owns live on without an owner.
bool DestroyWindow(HWND window);

// The window rectangle that gives this client rectangle.
RECT AdjustWindowRect(const RECT& client, uint32_t style, uint32_t exStyle);

// Placing.

constexpr HWND HWND_TOP{0}, HWND_BOTTOM{1}, HWND_TOPMOST{0xFFFF}, HWND_NOTOPMOST{0xFFFE};
constexpr UINT SWP_NOSIZE = 0x01, SWP_NOMOVE = 0x02, SWP_NOZORDER = 0x04, SWP_NOREDRAW = 0x08, SWP_NOACTIVATE = 0x10,
               SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80;

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

struct MINMAXINFO {
  POINT ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// The position and size given to a minimized window are those it will be restored to.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool MoveWindow(HWND window, int x, int y, int width, int height);
bool BringWindowToTop(HWND window);

enum ShowCommand {
  SW_HIDE,
  SW_SHOWNORMAL,
  SW_SHOWMINIMIZED,
  SW_SHOWMAXIMIZED,
  SW_SHOW,
  SW_MINIMIZE,
  SW_SHOWNA,
  SW_RESTORE
};
// Whether the window was visible before.
bool ShowWindow(HWND window, ShowCommand command);

RECT GetWindowRect(HWND window);
RECT GetClientRect(HWND window);
POINT ClientToScreen(HWND window, POINT point);
POINT ScreenToClient(HWND window, POINT point);

// Finding.

enum WindowRelation { GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER, GW_CHILD };
// The z-order runs from the top. Controls lie in the order they were created.
HWND GetWindow(HWND window, WindowRelation relation);
HWND GetTopWindow(HWND parent);
// A child's parent, or a popup's owner.
HWND GetParent(HWND window);
bool IsChild(HWND parent, HWND descendant);
HWND GetDesktopWindow();
// Visits, from the top, the desktop's children that existed at the call and still do, until `visit` gives false.
void EnumWindows(const std::function<bool(HWND)>& visit);
// An empty class name matches every class.
HWND FindWindow(std::string_view className, std::string_view title);
HWND WindowFromPoint(POINT point);
// The window's siblings above it whose window rectangles meet `area` (on the screen), from the top. Costs what they
// are, not what all the siblings are.
std::vector<HWND> SiblingsAbove(HWND window, const RECT& area);
// Whether two siblings lie in that order, the first nearer the top.
bool IsSiblingAbove(HWND window, HWND other);

// Attributes.

bool IsWindow(HWND window);
bool IsWindowVisible(HWND window);
bool IsWindowEnabled(HWND window);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
// Whether the window was disabled before.
bool EnableWindow(HWND window, bool enable);

enum WindowLong { GWL_STYLE, GWL_EXSTYLE };
uint32_t GetWindowLong(HWND window, WindowLong which);
uint32_t SetWindowLong(HWND window, WindowLong which, uint32_t value);
// `offset` counts bytes into the class's extra space.
uint16_t GetWindowWord(HWND window, int offset);
uint16_t SetWindowWord(HWND window, int offset, uint16_t value);
int GetDlgCtrlID(HWND window);
std::string GetClassName(HWND window);
std::string GetWindowText(HWND window);
void SetWindowText(HWND window, std::string_view text);

// Activation. The setters give the window that held the role before.

HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);

// Painting.

// With no window, the whole screen. A CS_CLASSDC class has one context, which keeps its settings, follows the window
// it was last got for, and need not be released.
HDC GetDC(HWND window);
void ReleaseDC(HWND window, HDC dc) noexcept;

struct PAINTSTRUCT {
  HDC hdc;
  RECT rcPaint;
};
PAINTSTRUCT BeginPaint(HWND window);
void EndPaint(HWND window, const PAINTSTRUCT& paint) noexcept;

// A context got for a scope, and given back however the scope ends.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() { ReleaseDC(window_, dc_); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  operator HDC() const { return dc_; }  // Implicit: it stands in for the context.

 private:
  HWND window_;
  HDC dc_;
};

// A paint for a scope, ended however the scope ends.
class Painting {
 public:
  explicit Painting(HWND window) : window_(window), paint_(BeginPaint(window)) {}
  ~Painting() { EndPaint(window_, paint_); }
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;

  HDC hdc() const { return paint_.hdc; }
  const RECT& area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_;
};

// No rectangle stands for the whole client area. On the desktop window, every window in the area is repainted.
void InvalidateRect(HWND window, std::optional<RECT> area = std::nullopt, bool erase = true);
void ValidateRect(HWND window, std::optional<RECT> area = std::nullopt);
// Sends the WM_PAINT that the window and its descendants are due.
void UpdateWindow(HWND window);
constexpr UINT RDW_INVALIDATE = 0x001, RDW_NOCHILDREN = 0x040, RDW_UPDATENOW = 0x100;
void RedrawWindow(HWND window, UINT flags);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_H
