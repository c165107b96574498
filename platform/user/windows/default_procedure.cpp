// DefWindowProc: what becomes of the messages that a window procedure leaves alone.

#include "platform/gdi/gdi.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/frames/icon_titles.h"
#include "platform/user/frames/system_commands.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/pictures.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/placement.h"

namespace win16 {
namespace {

// Fills the whole client area, but in a paint the context is already confined to the update
// region. Without a brush nothing is drawn and the message answers 0.
bool Erase(HWND window, HDC dc, HBRUSH brush) {
  if (!brush) return false;
  const RECT client = GetClientRect(window);
  const Selected selected(dc, brush);
  return PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
}

void SetText(Window& window, std::string_view text) {
  if (window.text == text) return;
  window.text = std::string(text);
  if (window.has(WS_CAPTION)) InvalidateFrame(window.handle);
  UpdateIconTitle(window.handle);
}

// A zero means the part does not resize along that axis: two zeros give the plain arrow, one a
// straight double arrow. Equal values, such as 1 and 1, mean the diagonal from top left to bottom
// right, unequal ones the other. The class cursor may be null, which leaves the present cursor
// alone.
HCURSOR CursorOver(const Window& window, int part) {
  if (part == HTCLIENT) return window.traits().hCursor;
  const POINT sides = SidesOfPart(part);
  if (sides.x == 0) return LoadCursor(sides.y == 0 ? IDC_ARROW : IDC_SIZENS);
  if (sides.y == 0) return LoadCursor(IDC_SIZEWE);
  return LoadCursor(sides.x == sides.y ? IDC_SIZENWSE : IDC_SIZENESW);
}

// Unless the frame is redone, placement sets these flags for a position or size that stayed the
// same, so no needless WM_MOVE or WM_SIZE goes out.
void ReportGeometry(const WINDOWPOS& outcome) {
  if (!(outcome.flags & SWP_NOMOVE)) SendMove(outcome.hwnd);
  if (!(outcome.flags & SWP_NOSIZE)) SendSize(outcome.hwnd);
}

}  // namespace

// Handlers may destroy the window, so `window` must not be used after a call that sends messages.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowRecord(handle);
  if (!window) return 0;
  switch (message) {
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCHITTEST:
      return FramePartAt(MAKEPOINT(lParam), WindowRectOnScreen(*window), window->style, window->exStyle);
    case WM_ERASEBKGND:
      return Erase(handle, HDC{wParam}, window->traits().hbrBackground);
    case WM_ICONERASEBKGND:
      return Erase(handle, HDC{wParam}, GetSysColorBrush(COLOR_BACKGROUND));
    case WM_PAINT:
      // BeginPaint erases the background and takes the update region away, so the window is no
      // longer due.
      EndPaint(handle, BeginPaint(handle));
      break;
    case WM_SETTEXT:
      SetText(*window, FromLParam<const std::string_view>(lParam));
      break;
    case WM_GETTEXT:
      FromLParam<std::string>(lParam) = window->text;
      break;
    case WM_SETCURSOR:
      if (const HCURSOR cursor = CursorOver(*window, LOWORD(lParam))) SetCursor(cursor);
      break;
    case WM_WINDOWPOSCHANGED:
      ReportGeometry(FromLParam<const WINDOWPOS>(lParam));
      break;
    case WM_CANCELMODE:
      // Whatever loop follows the user through this window holds the capture, and ends without it.
      if (GetCapture() == handle) ReleaseCapture();
      break;
    case WM_ACTIVATE:
      // Handlers may have activated another window meanwhile, which must not lose the focus to
      // this one.
      if (wParam != WA_INACTIVE && handle == GetActiveWindow()) SetFocus(handle);
      break;
    case WM_CLOSE:
      DestroyWindow(handle);
      break;
    case WM_SYSCOMMAND:
      RunSystemCommand(handle, wParam);
      break;
    case WM_NCLBUTTONDOWN:
      OnFramePressed(handle, wParam);
      break;
    case WM_NCRBUTTONDOWN:
      OnFrameRightPressed(handle, wParam);
      break;
    case WM_SYSKEYDOWN:
      OnSystemKey(handle, wParam);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace win16
