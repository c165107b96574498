// Reading and setting what a window's record holds: its state, styles, words, text and rectangles.

#include <utility>

#include "platform/user/input.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

bool HasStyle(HWND handle, uint32_t style) {
  const Window* window = FindWindowRecord(handle);
  return window && window->has(style);
}

// Two bytes make a word, so offsets 2 and 3 both name word 1. With two words, offset 4 is out of
// range, and a negative offset turns into a huge index that fails the same test.
uint16_t* FindWord(HWND handle, int offset) {
  Window* window = FindWindowRecord(handle);
  const size_t index = static_cast<size_t>(offset) / 2;
  return window && index < window->words.size() ? &window->words[index] : nullptr;
}

}  // namespace

bool IsWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

// The climb stops at the first hidden ancestor or at the root, so the last test tells whether the
// whole line is visible.
bool IsWindowVisible(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  while (window && window->has(WS_VISIBLE) && window->parent) window = window->parent;
  return window && window->has(WS_VISIBLE);
}

// Only the window's own style counts, not its ancestors'. The IsWindow test is needed because
// HasStyle gives false for a dead handle, which would otherwise pass as enabled.
bool IsWindowEnabled(HWND window) { return IsWindow(window) && !HasStyle(window, WS_DISABLED); }

bool IsIconic(HWND window) { return HasStyle(window, WS_MINIMIZE); }

bool IsZoomed(HWND window) { return HasStyle(window, WS_MAXIMIZE); }

bool EnableWindow(HWND handle, bool enable) {
  Window* window = FindWindowRecord(handle);
  if (!window) return false;
  const bool wasDisabled = window->has(WS_DISABLED);
  // Unequal means nothing to do: enabling a window that was not disabled compares false with true.
  // Past this line the style has to change, so a flip is enough.
  if (wasDisabled != enable) return wasDisabled;

  // Flipped before ActivateIfNoneIs, which turns down a window that still has WS_DISABLED.
  window->style ^= WS_DISABLED;
  if (enable) {
    ActivateIfNoneIs(handle);
  } else {
    if (GetCapture() == handle) ReleaseCapture();
    // A disabled window may keep the focus neither itself nor through a descendant. Clearing it
    // leaves the active window as it is.
    if (GetFocus() == handle || IsChild(handle, GetFocus())) SetFocus({});
  }
  SendMessage(handle, WM_ENABLE, enable);
  return wasDisabled;
}

uint32_t GetWindowLong(HWND handle, WindowLong which) {
  const Window* window = FindWindowRecord(handle);
  if (!window) return 0;
  return which == GWL_STYLE ? window->style : window->exStyle;
}

uint32_t SetWindowLong(HWND handle, WindowLong which, uint32_t value) {
  Window* window = FindWindowRecord(handle);
  if (!window) return 0;
  const uint32_t previous = std::exchange(which == GWL_STYLE ? window->style : window->exStyle, value);
  if (which == GWL_STYLE) NoteNewStyle(*window, previous);
  // Contexts already lent out are attached again, so that they stop using drawable areas worked
  // out under the old style.
  LayoutChanged();
  return previous;
}

uint16_t GetWindowWord(HWND window, int offset) {
  const uint16_t* word = FindWord(window, offset);
  return word ? *word : 0;
}

uint16_t SetWindowWord(HWND window, int offset, uint16_t value) {
  uint16_t* word = FindWord(window, offset);
  return word ? std::exchange(*word, value) : 0;
}

int GetDlgCtrlID(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  return window ? window->id : 0;
}

std::string GetClassName(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  return window ? window->windowClass->name : std::string();
}

// The window procedure supplies the text, so a class can answer in its own way. A dead handle
// leaves the string empty.
std::string GetWindowText(HWND window) {
  std::string text;
  SendMessage(window, WM_GETTEXT, 0, ToLParam(text));
  return text;
}

void SetWindowText(HWND window, std::string_view text) { SendMessage(window, WM_SETTEXT, 0, ToLParam(text)); }

RECT GetWindowRect(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  return window ? WindowRectOnScreen(*window) : RECT{};
}

RECT GetClientRect(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  // Moved to the origin: a client area from (100, 50) to (300, 150) on the screen gives (0, 0) to
  // (200, 100).
  return window ? RectAt({}, SizeOf(ClientRectOnScreen(*window))) : RECT{};
}

POINT ClientToScreen(HWND handle, POINT point) {
  const Window* window = FindWindowRecord(handle);
  // For a dead handle the offset is zero and the point comes back unchanged, here and in
  // ScreenToClient.
  const RECT client = window ? ClientRectOnScreen(*window) : RECT{};
  return {point.x + client.left, point.y + client.top};
}

POINT ScreenToClient(HWND window, POINT point) {
  const POINT origin = ClientToScreen(window, {});
  return {point.x - origin.x, point.y - origin.y};
}

}  // namespace win16
