/*
 * Runs the loop that follows the mouse and keys while a window is moved or sized, then places the
 * window once. FollowUser turns input into a rectangle, always computed from the original one, and
 * a Ghost shows it on the screen. The ghost saves what it covers and must be taken down before
 * anything else draws there. DragWindow looks the window up again after the loop and applies the
 * result.
 */
#include "platform/user/frames/dragging.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/input.h"
#include "platform/user/pictures.h"
#include "platform/user/pictures/screen_patch.h"
#include "platform/user/queue/captured_input.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/placement.h"
#include "platform/user/windows/show_states.h"
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

constexpr int kKeyStep = 8;
constexpr int kIconClickSlack = 3;

// What stands in for the window during the drag: its icon, or an outline that shows on any background.
class Ghost {
 public:
  Ghost(HWND parent, HICON icon) : parent_(parent), icon_(icon) {}
  Ghost(const Ghost&) = delete;
  Ghost& operator=(const Ghost&) = delete;
  // Putting the screen back needs memory. Without it the ghost stays drawn until that part of the screen is next
  // painted, and the drag still ends.
  ~Ghost() {
    try {
      hide();
    } catch (const std::bad_alloc&) {
    }
  }

  void show(const RECT& rect) {
    // The old ghost goes first, or the new patches would save its pixels and later put them back.
    hide();
    NextWindowToPaint();  // Frames that are due must not be drawn over the ghost later.
    // Looked up each time, since messages dispatched during the drag may have destroyed the
    // parent.
    const Window* parent = FindWindowRecord(parent_);
    if (!parent) return;
    const auto dc = ScreenContext({}, VisibleArea(*parent) & ClientRectOnScreen(*parent));
    if (icon_) {
      covered_.emplace_back(rect);
      DrawIcon(dc, rect.left + kIconMargin, rect.top + kIconMargin, icon_);
    } else {
      drawOutline(dc, rect);
    }
  }

  void hide() {
    for (const ScreenPatch& patch : covered_) patch.restore();
    covered_.clear();
  }

 private:
  void drawOutline(HDC dc, const RECT& rect) {
    // A ring three pixels wide, black with a white line along its middle. Just the ring's boxes
    // are saved, not the whole area inside.
    const Region outline = Region(rect) - Inset(rect, 3);
    for (const RECT& box : outline.boxes()) covered_.emplace_back(box);
    PolyPatBlt(dc, outline.boxes(), BLACKNESS);
    PolyPatBlt(dc, (Region(Inset(rect, 1)) - Inset(rect, 2)).boxes(), WHITENESS);
  }

  HWND parent_;
  HICON icon_;
  std::vector<ScreenPatch> covered_;
};

// Moves one side of a span by `distance`, as far as the limits on its length allow.
void Stretch(int& low, int& high, int side, int distance, int shortest, int longest) {
  if (side == 0) return;
  // The shortest length is applied last, so it wins if the limits contradict each other. With a
  // span of 100 to 300, side -1 and distance 50, the length is 150 and low becomes 150; a shortest
  // length of 180 stops low at 120.
  const int length = std::max(std::min(high - low + side * distance, longest), shortest);
  if (side < 0) {
    low = high - length;
  } else {
    high = low + length;
  }
}

RECT Dragged(RECT rect, int part, POINT distance, const MINMAXINFO& limits) {
  if (part == HTCAPTION) return Moved(rect, distance.x, distance.y);
  const POINT sides = SidesOfPart(part);
  Stretch(rect.left, rect.right, sides.x, distance.x, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
  Stretch(rect.top, rect.bottom, sides.y, distance.y, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
  return rect;
}

POINT StepOfKey(WPARAM key) {
  // A key other than the arrows, including 0 for no key, gives no step.
  return {kKeyStep * ((key == VK_RIGHT) - (key == VK_LEFT)), kKeyStep * ((key == VK_DOWN) - (key == VK_UP))};
}

HICON DragIconOf(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (!window || !window->has(WS_MINIMIZE)) return {};
  return window->traits().hIcon ? window->traits().hIcon : HICON{LOWORD(SendMessage(handle, WM_QUERYDRAGICON))};
}

// Where the window is to go, on the screen; its old place after Escape; none after a mere click.
std::optional<RECT> FollowUser(HWND window, int part, DragStart start) {
  const MINMAXINFO limits = QuerySizeLimits(window);
  const RECT original = GetWindowRect(window);
  const int slack = IsIconic(window) ? kIconClickSlack : 0;
  const HWND parent = GetWindowLong(window, GWL_STYLE) & WS_CHILD ? GetParent(window) : GetDesktopWindow();
  POINT anchor = GetCursorPos();
  RECT rect = original;
  // Its presence also records that the drag has begun, which tells a drag from a click.
  std::optional<Ghost> ghost;
  const auto showGhost = [&] {
    if (!ghost) ghost.emplace(parent, DragIconOf(window));
    ghost->show(rect);
  };
  const auto dispatchUnderGhost = [&](const MSG& message) {
    // The window code may paint, so the ghost is off the screen while it runs and is drawn again
    // afterwards.
    if (ghost) ghost->hide();
    DispatchMessage(message);
    if (ghost) ghost->show(rect);
  };

  CapturedInput input(window);
  // From the menu the ghost shows at once, so Enter straight away returns the unchanged place and
  // not "just a click".
  if (start == DragStart::FromMenu) showGhost();
  while (const auto message = input.next(dispatchUnderGhost)) {
    const WPARAM key = message->message == WM_KEYDOWN ? message->wParam : 0;
    if (key == VK_ESCAPE) break;
    if (key == VK_RETURN || message->message == WM_LBUTTONUP) return ghost ? std::optional(rect) : std::nullopt;
    // An arrow key shifts the anchor the opposite way, which adds its step to the mouse's
    // distance. With pointer and anchor at 100, Right moves the anchor to 92 and the distance
    // becomes 8.
    anchor = {anchor.x - StepOfKey(key).x, anchor.y - StepOfKey(key).y};
    const POINT distance{message->pt.x - anchor.x, message->pt.y - anchor.y};
    // The slack counts only until the ghost appears; later the window may come back to where it
    // started.
    if (!ghost && std::max(std::abs(distance.x), std::abs(distance.y)) <= slack) continue;
    rect = Dragged(original, part, distance, limits);
    showGhost();
  }
  return original;
}

}  // namespace

bool DragWindow(HWND handle, int part, DragStart start) {
  const auto target = FollowUser(handle, part, start);
  // Only now is the record fetched, since the loop dispatches messages that may destroy the
  // window.
  Window* window = FindWindowRecord(handle);
  if (!target || !window) return target.has_value();
  if (*target == WindowRectOnScreen(*window)) return true;

  const POINT corner = ScreenToClient(window->parent->handle, CornerOf(*target));
  // Remembers the place the user gave the icon.
  if (window->has(WS_MINIMIZE)) window->chosenIconPosition = corner;
  PlaceWindow({handle, HWND_TOP, corner.x, corner.y, target->width(), target->height(),
               SWP_NOACTIVATE | SWP_NOZORDER | (part == HTCAPTION ? SWP_NOSIZE : 0)});
  return true;
}

}  // namespace win16
