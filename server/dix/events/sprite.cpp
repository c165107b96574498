#include "server/dix/events/sprite.h"

#include <algorithm>

#include "include/screen.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/active_grabs.h"
#include "server/dix/events/crossing.h"
#include "server/dix/events/freezing.h"
#include "server/dix/events/input.h"
#include "server/dix/server_time.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/visibility.h"
#include "server/os/dispatch_state.h"

namespace quorix {

Sprite sprite;

namespace {

// An empty box, that of a window off the screen, gives its corner.
DDXPointRec ClampedInto(BoxRec box, int x, int y) {
  return {static_cast<int16_t>(std::max<int>(std::min(x, box.x2 - 1), box.x1)),
          static_cast<int16_t>(std::max<int>(std::min(y, box.y2 - 1), box.y1))};
}

bool IsAt(DDXPointRec point, int x, int y) { return point.x == x && point.y == y; }

void SyntheticMotion(DDXPointRec to) {
  ProcessInputEvent(
      {.type = MotionNotify, .time = ReplayTime().value_or(currentTime).milliseconds, .rootX = to.x, .rootY = to.y});
}

void CheckPhysLimits(bool generateEvents) {
  ScreenRec& screen = TheScreen();
  sprite.physLimits = screen.CursorLimits(screen, sprite.hotLimits);
  const DDXPointRec allowed = ClampedInto(sprite.physLimits, sprite.hotPhys.x, sprite.hotPhys.y);
  if (IsAt(sprite.hotPhys, allowed.x, allowed.y)) return;
  screen.SetCursorPosition(allowed.x, allowed.y, generateEvents);
  if (!generateEvents) SyntheticMotion(allowed);
}

// Tells of the pointer turning out to be in another window than before.
void UpdateSpriteWindow() {
  WindowRec& previous = *sprite.win;
  if (PointerPollMotion) {
    sprite.trace.resize(1);
  } else {
    XYToWindow(sprite.hot);
  }
  sprite.win = sprite.trace.back();
  if (sprite.win == &previous) return;
  DoEnterLeaveEvents(previous, *sprite.win, NotifyNormal);
  if (!PointerPollMotion) PostNewCursor();
}

std::shared_ptr<CursorRec> WantedCursor() {
  const std::optional<GrabRec>& grab = inputInfo.pointer.grab;
  if (grab && grab->cursor) return grab->cursor;
  const WindowRec* window = grab && !IsParent(*grab->window, *sprite.win) ? grab->window : sprite.win;
  while (window && !window->cursor) window = window->parent;
  return window ? window->cursor : nullptr;
}

}  // namespace

void DefineInitialRootWindow(WindowRec& root) {
  ScreenRec& screen = TheScreen();
  const DDXPointRec centre{static_cast<int16_t>(screen.width / 2), static_cast<int16_t>(screen.height / 2)};
  const BoxRec whole = ClampedBox(0, 0, screen.width, screen.height);
  sprite = {.hotLimits = whole,
            .physLimits = screen.CursorLimits(screen, whole),
            .hot = centre,
            .hotPhys = centre,
            .win = &root,
            .trace = {&root}};
  PostNewCursor();
}

void WindowsRestructured() {
  if (sprite.win && !ExposeInProgress && !screenClosing) UpdateSpriteWindow();
}

void WindowUnmapped(const WindowRec& window) {
  // The pointer's window changes only when it or one of its ancestors goes, which spares a search among thousands of
  // top-level windows each time one of the others is unmapped.
  if (std::ranges::count(sprite.trace, &window) != 0) WindowsRestructured();
}

void CheckCursorConfinement(WindowRec& window) {
  const WindowRec* confining = ConfiningWindow();
  if (!confining) return;
  if (confining->borderSize.empty()) {
    DeactivateGrab(inputInfo.pointer);
  } else if (confining == &window || IsParent(window, *confining)) {
    ConfineCursorToWindow(*confining, true);
  }
}

void PostNewCursor() {
  if (!sprite.win || ReplayTime()) return;
  std::shared_ptr<CursorRec> cursor = WantedCursor();
  if (!cursor || cursor == sprite.current) return;
  // Show the new one first: letting go of the old may destroy it.
  TheScreen().DisplayCursor(*cursor);
  sprite.current = std::move(cursor);
}

WindowRec& XYToWindow(DDXPointRec position) {
  sprite.trace.resize(1);
  while (WindowRec* child = ChildAt(*sprite.trace.back(), position)) sprite.trace.push_back(child);
  return *sprite.trace.back();
}

XID ChildUnderPointer(const WindowRec& window) {
  const auto child = std::ranges::find(sprite.trace, &window, &WindowRec::parent);
  return child == sprite.trace.end() ? None : (*child)->id;
}

XID ChildOnTheWayTo(const WindowRec& window, DDXPointRec point) {
  const WindowRec* above = &window;
  while (above->parent) above = above->parent;
  while (const WindowRec* below = ChildAt(*above, point)) {
    if (below->parent == &window) return below->id;
    above = below;
  }
  return None;
}

void CheckMotion(wire::DeviceEvent& motion) {
  if (!ReplayTime()) {
    sprite.hot = sprite.hotPhys = ClampedInto(sprite.physLimits, motion.rootX, motion.rootY);
    if (!IsAt(sprite.hot, motion.rootX, motion.rootY)) TheScreen().SetCursorPosition(sprite.hot.x, sprite.hot.y, false);
    motion.rootX = sprite.hot.x;
    motion.rootY = sprite.hot.y;
  }
  UpdateSpriteWindow();
}

void CheckVirtualMotion(wire::DeviceEvent& motion) {
  sprite.hot = {motion.rootX, motion.rootY};
  const WindowRec* confining = ConfiningWindow();
  if (!confining) return;
  sprite.hot = ClampedInto(confining->borderSize.extents, motion.rootX, motion.rootY);
  motion.rootX = sprite.hot.x;
  motion.rootY = sprite.hot.y;
}

void ConfineCursorToWindow(const WindowRec& window, bool generateEvents) {
  if (ReplayTime()) {
    sprite.hot = ClampedInto(window.borderSize.extents, sprite.hot.x, sprite.hot.y);
    SyntheticMotion(sprite.hot);
  } else {
    sprite.hotLimits = window.borderSize.extents;
    CheckPhysLimits(generateEvents);
  }
}

void WarpSprite(int x, int y) {
  const DDXPointRec to = ClampedInto(sprite.physLimits, x, y);
  TheScreen().SetCursorPosition(to.x, to.y, true);
}

// Unmapping has normally moved the pointer out already, but not while restructuring goes unnoticed.
void DeleteWindowFromSprite(WindowRec& window) {
  sprite.trace.erase(std::ranges::find(sprite.trace, &window), sprite.trace.end());
  // The pointer's window may lie below the one that goes, when the server ends without following the pointer.
  if (std::ranges::count(sprite.trace, sprite.win) == 0) {
    sprite.win = sprite.trace.empty() ? nullptr : sprite.trace.back();
  }
}

}  // namespace quorix
