#include "platform/user/windows/lifetime.h"

#include <algorithm>
#include <new>

#include "platform/user/frames/frame_layout.h"
#include "platform/user/menus.h"
#include "platform/user/queue/timers.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/show_states.h"
#include "platform/user/windows/stacking.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

constexpr int kCascadeStep = kCaptionHeight + kFrameWidth;
constexpr int kCascadeLength = 10;

int cascadeCount = 0;

POINT NextCascadePosition(SIZE size) {
  const RECT screen = DesktopWindow().rect;
  const int offset = kCascadeStep * (cascadeCount++ % kCascadeLength + 1);
  return {std::clamp(screen.right - size.cx, 0, offset), std::clamp(screen.bottom - size.cy, 0, offset)};
}

Window NewRecord(const CREATESTRUCT& request, WindowClass& windowClass) {
  const bool child = (request.style & WS_CHILD) != 0;
  const bool overlapped = !child && !(request.style & WS_POPUP);
  const SIZE size{std::max(request.size.cx, 0), std::max(request.size.cy, 0)};
  POINT position = request.position;
  if (position.x == CW_USEDEFAULT) position = overlapped ? NextCascadePosition(size) : POINT{};
  return {
      .windowClass = &windowClass,
      .owner = child ? HWND{} : TopLevelOf(request.parent),
      .rect = RectAt(position, size),
      .style = (request.style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE)) | (overlapped ? WS_CAPTION : 0),
      .exStyle = request.exStyle,
      .id = request.id,
      .text = std::string(request.title),
      .words = std::vector<uint16_t>((windowClass.traits.cbWndExtra + 1) / 2),
      .owesGeometry = overlapped,
  };
}

// An owned pop-up goes with its owner: one that memory runs out for stays owned, and goes when the owner's end is
// tried again.
void DisownWindows(HWND owner) {
  for (const HWND handle : WindowsOwnedBy(owner)) {
    Window* owned = FindWindowRecord(handle);
    if (!owned) continue;
    if (!owned->has(WS_POPUP)) {
      Disown(*owned);
    } else if (!DestroyWindow(handle)) {
      if (Window* left = FindWindowRecord(handle)) Disown(*left);
    }
  }
}

// A handler may destroy an ancestor on the way, and with it the very window that is being dismantled. A window hears
// of its end once, though a teardown that memory ran out for comes again.
void Dismantle(HWND handle) {
  if (const Window* window = FindWindowRecord(handle); window && !window->destroySent) {
    SendMessage(handle, WM_DESTROY);
    if (Window* still = FindWindowRecord(handle)) still->destroySent = true;
  }
  while (const HWND child = GetWindow(handle, GW_CHILD)) {
    FindWindowRecord(child)->dying = true;
    Dismantle(child);
  }
  SendMessage(handle, WM_NCDESTROY);

  Window* window = FindWindowRecord(handle);
  if (!window) return;
  KillTimersOf(handle);
  DestroyMenu(window->systemMenu);
  RemoveWindowRecord(*window);
}

}  // namespace

void ResetCascade() { cascadeCount = 0; }

HWND CreateWindow(const CREATESTRUCT& request) {
  const bool child = (request.style & WS_CHILD) != 0;
  WindowClass* windowClass = FindWindowClass(request.className);
  Window* parent = child ? FindWindowRecord(request.parent) : &DesktopWindow();
  if (!windowClass || !parent || parent->dying) return {};
  Window* window = AddWindowRecord(NewRecord(request, *windowClass), *parent);
  if (!window) return {};

  const HWND handle = window->handle;
  if (!child) Restack(*window, HWND_TOP);
  if (request.style & WS_MINIMIZE) MoveWindowRecord(*window, BecomeIcon(*window));
  if (SendMessage(handle, WM_CREATE, 0, ToLParam(request)) == -1) DestroyWindow(handle);
  if (request.style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : HWND{};
}

bool DestroyWindow(HWND handle) {
  Window* window = FindWindowRecord(handle);
  if (!window || !window->parent || window->dying) return false;
  window->dying = true;
  try {
    DisownWindows(handle);
    ShowWindow(handle, SW_HIDE);
    GiveUpActivation(handle);
    Dismantle(handle);
  } catch (const std::bad_alloc&) {
    // What is left of it is taken apart by the next call, once there is memory again.
    if (Window* left = FindWindowRecord(handle)) left->dying = false;
    throw;
  }
  LayoutChanged();
  return true;
}

}  // namespace win16
