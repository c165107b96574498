/*
 * Decides which window is active and which has the focus, and sends the messages that tell windows
 * of a change. Activate and GiveUpActivation lead to ChangeActiveWindow, which stores the new
 * state before it sends anything. Handlers may therefore call back in and change that state again,
 * so it is compared afresh after messages before the next step is taken.
 */
#include "platform/user/windows/activation.h"

#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/scoped_value.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

struct Activation {
  HWND active;
  HWND focus;
  bool deactivating = false;
} activation;

// The parent test keeps out the root of the window tree. Visibility and WS_DISABLED are not looked
// at here, so Activate accepts a hidden or disabled window; IsWithinReach adds those two tests.
bool CanBeActive(const Window& window) {
  return window.parent && !window.has(WS_CHILD) && !window.hasEx(kNeverActiveExStyle) && !window.dying;
}

bool IsWithinReach(const Window& window) {
  return CanBeActive(window) && window.has(WS_VISIBLE) && !window.has(WS_DISABLED);
}

bool DisplayHasPalette() { return (GetDeviceCaps(Owned(CreateDC("DISPLAY")), RASTERCAPS) & RC_PALETTE) != 0; }

void MoveFocus(HWND window) {
  const HWND previous = std::exchange(activation.focus, window);
  if (previous == window) return;
  SendMessage(previous, WM_KILLFOCUS, window.value);
  // The WM_KILLFOCUS handler may have moved the focus on. The inner call has then told the new
  // holder, and this window must not hear that it has a focus it lacks.
  if (activation.focus == window) SendMessage(window, WM_SETFOCUS, previous.value);
}

void TellDeactivated(HWND previous, HWND next) {
  // A window on its way out may not take the activation back: the user has chosen another.
  const ScopedValue deactivating(activation.deactivating, true);
  SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next.value, IsIconic(previous)));
  // With no successor the program as a whole loses the activation, not just one window.
  if (!next) SendMessage(previous, WM_ACTIVATEAPP, false);
}

void ChangeActiveWindow(HWND next, WPARAM state, Raise raise) {
  const HWND previous = std::exchange(activation.active, next);
  InvalidateFrame(previous);
  InvalidateFrame(next);
  TellDeactivated(previous, next);

  if (raise == Raise::Yes) SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Activate is refused while the previous window is being told, but GiveUpActivation is not, and
  // SetWindowPos comes after that. If the role has passed on by now, the rest would announce a
  // stale activation.
  if (activation.active != next) return;
  if (!previous) SendMessage(next, WM_ACTIVATEAPP, true);
  if (DisplayHasPalette()) SendMessage(next, WM_QUERYNEWPALETTE);
  SendMessage(next, WM_ACTIVATE, state, MAKELPARAM(previous.value, IsIconic(next)));
  // A focus that the WM_ACTIVATE handler has already set inside the window is left alone. An icon
  // gets none, and with no successor the focus is cleared.
  if (activation.active == next && TopLevelOf(activation.focus) != next) MoveFocus(IsIconic(next) ? HWND{} : next);
}

// The owner if it is open, else the foremost frame, popup or icon, in that order of liking.
HWND SuccessorOf(const Window& leaving) {
  // Zero means unfit. A dialog's disabled owner scores 0, not 4, so the search goes on to the
  // frames.
  const auto liking = [&](const Window& window) {
    if (&window == &leaving || !IsWithinReach(window)) return 0;
    if (window.has(WS_MINIMIZE)) return 1;
    if (window.handle == leaving.owner) return 4;
    return window.has(WS_CAPTION) ? 3 : 2;
  };
  if (const Window* owner = FindWindowRecord(leaving.owner); owner && liking(*owner) == 4) return owner->handle;
  // Nothing else beats a frame, and the frames are few among many pop-ups.
  for (const Window* frame : DesktopWindow().frames) {
    if (liking(*frame) == 3) return frame->handle;
  }
  // The leaving window itself scores 0, so any fit window beats it. Only a higher score replaces
  // the best so far: among an icon and two popups, scoring 1, 2 and 2, the first popup wins.
  const Window* best = &leaving;
  for (const Window* window : DesktopWindow().children) {
    if (liking(*window) > liking(*best)) best = window;
  }
  return best == &leaving ? HWND{} : best->handle;
}

}  // namespace

void ResetActivation() { activation = {}; }

void Activate(HWND handle, WPARAM state, Raise raise) {
  const Window* window = FindWindowRecord(handle);
  if (!window || !CanBeActive(*window) || handle == activation.active || activation.deactivating) return;
  ChangeActiveWindow(handle, state, raise);
}

void GiveUpActivation(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (!window) return;
  if (handle == activation.active) {
    ChangeActiveWindow(SuccessorOf(*window), WA_ACTIVE, Raise::No);
  } else if (handle == activation.focus || IsChild(handle, activation.focus)) {
    // A focus inside a child window falls back to that child's parent; a window lying on the
    // desktop has no such parent to take it.
    MoveFocus(window->liesOnDesktop() ? HWND{} : window->parent->handle);
  }
}

void ActivateIfNoneIs(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (!activation.active && window && window->has(WS_CAPTION) && IsWithinReach(*window)) {
    Activate(handle, WA_ACTIVE, Raise::No);
  }
}

std::vector<HWND> SwitchableWindows() {
  std::vector<HWND> windows;
  for (const Window* window : DesktopWindow().children) {
    if (window->has(WS_CAPTION) && IsWithinReach(*window)) windows.push_back(window->handle);
  }
  return windows;
}

HWND GetActiveWindow() { return activation.active; }

HWND SetActiveWindow(HWND window) {
  const HWND previous = activation.active;
  Activate(window, WA_ACTIVE, Raise::Yes);
  return previous;
}

HWND GetFocus() { return activation.focus; }

HWND SetFocus(HWND window) {
  // Read before Activate, which may itself move the focus to the top-level window on the way.
  const HWND previous = activation.focus;
  if (window) {
    const HWND top = TopLevelOf(window);
    if (!IsWindowEnabled(window) || !IsWindowEnabled(top) || IsIconic(top)) return {};
    Activate(top, WA_ACTIVE, Raise::Yes);
    // Activation sends messages, and their handlers may have activated another window or destroyed
    // this one.
    if (activation.active != top || !IsWindow(window)) return {};
  }
  MoveFocus(window);
  return previous;
}

}  // namespace win16
