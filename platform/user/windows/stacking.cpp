#include "platform/user/windows/stacking.h"

#include <algorithm>
#include <set>

namespace win16 {
namespace {

using Place = StackPlace;

bool IsTopmost(const Window& window) {
  const Window* link = &window;
  while (link && !link->hasEx(WS_EX_TOPMOST)) link = FindWindowRecord(link->owner);
  return link != nullptr;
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

// Whether a sibling lies above the one that `place` names, as their keys tell without a walk down to it.
bool IsAbovePlace(const Window& sibling, Place place) {
  const auto& siblings = sibling.parent->children;
  return place == siblings.end() || sibling.sibling.key < (*place)->sibling.key;
}

}  // namespace

std::optional<StackPlace> NewStackPlace(Window& window, HWND insertAfter) {
  const auto requested = RequestedPlace(window, insertAfter);
  if (!requested) return std::nullopt;

  auto& siblings = window.parent->children;
  Place place = *requested;
  if (!IsTopmost(window)) {
    place = std::find_if(place, siblings.end(),
                         [&](const Window* other) { return other != &window && !IsTopmost(*other); });
  }
  const Window* owner = FindWindowRecord(window.owner);
  if (owner && owner->parent == window.parent && IsAbovePlace(*owner, place)) place = owner->place;
  if (place == window.place || place == std::next(window.place)) return std::nullopt;
  return place;
}

void MoveInStack(Window& window, StackPlace place) {
  auto& siblings = window.parent->children;
  siblings.splice(place, siblings, window.place);
  NoteRestacked(window);
}

bool Restack(Window& window, HWND insertAfter) {
  const auto place = NewStackPlace(window, insertAfter);
  if (place) MoveInStack(window, *place);
  return place.has_value();
}

void RaiseOwnedWindows(HWND owner) {
  const Window* record = FindWindowRecord(owner);
  if (!record || record->ownedCount == 0) return;
  std::set<HWND> family{owner};
  std::vector<HWND> passed;
  for (HWND other = GetWindow(owner, GW_HWNDLAST); other && other != owner; other = GetWindow(other, GW_HWNDPREV)) {
    if (!family.contains(GetWindow(other, GW_OWNER))) continue;
    family.insert(other);
    passed.push_back(other);
  }
  // From the top down, so that none passes what it owns itself: a chain of owners is as long as a client makes it.
  for (auto window = passed.rbegin(); window != passed.rend(); ++window) {
    SetWindowPos(*window, GetWindow(owner, GW_HWNDPREV), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace win16
