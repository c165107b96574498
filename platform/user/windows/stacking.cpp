#include "platform/user/windows/stacking.h"

#include <algorithm>

namespace win16 {
namespace {

using Place = std::list<Window*>::iterator;

bool IsTopmost(const Window& window) {
  const Window* owner = FindWindowRecord(window.owner);
  return window.hasEx(WS_EX_TOPMOST) || (owner && IsTopmost(*owner));
}

// The sibling to go above. Also settles whether the window is topmost.
std::optional<Place> RequestedPlace(Window& window, HWND insertAfter) {
  auto& siblings = window.parent->children;
  if (insertAfter == HWND_TOP) return siblings.begin();
  if (insertAfter == HWND_TOPMOST) {
    window.exStyle |= WS_EX_TOPMOST;
    return siblings.begin();
  }
  if (insertAfter == HWND_NOTOPMOST && !window.hasEx(WS_EX_TOPMOST)) return std::nullopt;
  if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
    window.exStyle &= ~WS_EX_TOPMOST;
    return insertAfter == HWND_BOTTOM ? siblings.end() : siblings.begin();
  }
  const Window* sibling = FindWindowRecord(insertAfter);
  if (!sibling || sibling == &window || sibling->parent != window.parent) return std::nullopt;
  if (!IsTopmost(*sibling)) window.exStyle &= ~WS_EX_TOPMOST;
  return std::next(sibling->place);
}

}  // namespace

bool Restack(Window& window, HWND insertAfter) {
  const auto requested = RequestedPlace(window, insertAfter);
  if (!requested) return false;

  auto& siblings = window.parent->children;
  Place place = *requested;
  if (!IsTopmost(window)) {
    place = std::find_if(place, siblings.end(),
                         [&](const Window* other) { return other != &window && !IsTopmost(*other); });
  }
  if (const Window* owner = FindWindowRecord(window.owner)) place = std::find(siblings.begin(), place, owner);

  const Place below = std::next(window.place);
  siblings.splice(place, siblings, window.place);
  return std::next(window.place) != below;
}

void RaiseOwnedWindows(HWND owner) {
  std::vector<HWND> passed;
  for (HWND other = GetWindow(owner, GW_HWNDLAST); other && other != owner; other = GetWindow(other, GW_HWNDPREV)) {
    if (GetWindow(other, GW_OWNER) == owner) passed.push_back(other);
  }
  HWND base = owner;
  for (const HWND window : passed) {
    SetWindowPos(window, GetWindow(base, GW_HWNDPREV), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    base = window;
  }
}

}  // namespace win16
