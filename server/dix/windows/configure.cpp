#include "server/dix/windows/configure.h"

#include "platform/user/windows.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/sprite.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/layout/geometry.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/layout/stacking.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/visibility.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

constexpr Mask kAllChanges = (CWStackMode << 1) - 1;

WindowChanges ReadChanges(const WindowRec& window, const ValueList& values) {
  return {.mask = values.mask(),
          .x = values.valueOr(CWX, static_cast<int16_t>(window.origin.x - window.borderWidth)),
          .y = values.valueOr(CWY, static_cast<int16_t>(window.origin.y - window.borderWidth)),
          .width = values.valueOr(CWWidth, window.width),
          .height = values.valueOr(CWHeight, window.height),
          .borderWidth = values.valueOr(CWBorderWidth, window.borderWidth),
          .sibling = values.valueOr(CWSibling, None),
          .stackMode = values.valueOr(CWStackMode, Above)};
}

int CheckChanges(const WindowRec& window, const WindowChanges& changes, ClientRec& client) {
  if (window.inputOnly() && (changes.mask & CWBorderWidth)) return BadMatch;
  if ((changes.mask & CWSibling) && !(changes.mask & CWStackMode)) return BadMatch;
  if (changes.width == 0 || changes.height == 0) return client.fail(BadValue, 0);
  if (changes.mask & CWSibling) {
    const WindowRec* sibling = LookupIDByType(changes.sibling, RT_WINDOW);
    if (!sibling) return client.fail(BadWindow, changes.sibling);
    if (sibling == &window || sibling->parent != window.parent) return BadMatch;
  }
  if (changes.stackMode > Opposite) return client.fail(BadValue, changes.stackMode);
  if (changes.mask & ~kAllChanges) return client.fail(BadValue, changes.mask);
  return Success;
}

// True when a window manager, local or remote, has taken the request over.
bool RedirectConfigure(WindowRec& window, const WindowChanges& changes, ClientRec& client) {
  if (window.overrideRedirect) return false;
  if (WMConfigureRequest(client, window, changes)) return true;
  const wire::ConfigureRequestEvent event{.type = ConfigureRequest,
                                          .stackMode = changes.stackMode,
                                          .parent = window.parent->id,
                                          .window = window.id,
                                          .sibling = changes.sibling,
                                          .x = changes.x,
                                          .y = changes.y,
                                          .width = changes.width,
                                          .height = changes.height,
                                          .borderWidth = changes.borderWidth,
                                          .valueMask = static_cast<uint16_t>(changes.mask)};
  return MaybeDeliverEventsToClient(*window.parent, MakeEvent(event), SubstructureRedirectMask, client);
}

bool RedirectResize(WindowRec& window, const WindowChanges& changes, const ClientRec& client) {
  const wire::ResizeRequestEvent event{
      .type = ResizeRequest, .window = window.id, .width = changes.width, .height = changes.height};
  return MaybeDeliverEventsToClient(window, MakeEvent(event), ResizeRedirectMask, client);
}

WindowRec* NewPlaceInStack(WindowRec& window, const WindowChanges& changes) {
  if (!(changes.mask & CWStackMode)) return window.nextSib;
  const int left = window.parent->x + changes.x;
  const int top = window.parent->y + changes.y;
  const int borders = 2 * changes.borderWidth;
  const BoxRec box = ClampedBox(left, top, left + changes.width + borders, top + changes.height + borders);
  return WhereDoIGoInTheStack(window, LookupIDByType(changes.sibling, RT_WINDOW), box, changes.stackMode);
}

bool Resizes(const WindowRec& window, const WindowChanges& changes) {
  return changes.width != window.width || changes.height != window.height;
}

bool KeepsInsideInPlace(const WindowRec& window, const WindowChanges& changes) {
  return static_cast<int16_t>(changes.x + changes.borderWidth) == window.origin.x &&
         static_cast<int16_t>(changes.y + changes.borderWidth) == window.origin.y;
}

bool KeepsGeometry(const WindowRec& window, const WindowChanges& changes) {
  return !Resizes(window, changes) && changes.borderWidth == window.borderWidth && KeepsInsideInPlace(window, changes);
}

void SendConfigureNotify(WindowRec& window, const WindowChanges& changes, const WindowRec* nextSib) {
  DeliverEvent(window, wire::ConfigureNotifyEvent{.type = ConfigureNotify,
                                                  .window = window.id,
                                                  .aboveSibling = nextSib ? nextSib->id : None,
                                                  .x = changes.x,
                                                  .y = changes.y,
                                                  .width = changes.width,
                                                  .height = changes.height,
                                                  .borderWidth = changes.borderWidth,
                                                  .overrideRedirect = window.overrideRedirect});
}

void ApplyGeometry(WindowRec& window, const WindowChanges& changes, WindowRec* nextSib) {
  // Windows moves a top-level window's pixels first, so what that covers is gone before it could be saved.
  const ScopedValue saving(saveDoomedAreasEnabled, saveDoomedAreasEnabled && !window.hwnd);
  const bool setsBorder = changes.mask & CWBorderWidth;
  const uint16_t oldBorderWidth = window.borderWidth;
  if (Resizes(window, changes)) {
    window.borderWidth = changes.borderWidth;
    SlideAndSizeWindow(window, {changes.x, changes.y, changes.width, changes.height}, nextSib);
  } else if (setsBorder && KeepsInsideInPlace(window, changes)) {
    ChangeBorderWidth(window, changes.borderWidth);
    if (changes.mask & CWStackMode) ReflectStackChange(window, nextSib, VTOther);
  } else {
    window.borderWidth = changes.borderWidth;
    MoveWindow(window, {changes.x, changes.y}, nextSib, setsBorder ? VTOther : VTMove);
  }
  // Windows has kept the picture against the outer corner, from which the inside is now another distance.
  if (window.hwnd && window.borderWidth != oldBorderWidth) win16::InvalidateRect(window.hwnd);
  CheckCursorConfinement(window);
}

// A move or a resize, even one that comes to nothing; a resize to the present size is neither.
bool IsMoreThanRestack(const WindowRec& window, const WindowChanges& changes) {
  return Resizes(window, changes) || (changes.mask & (CWX | CWY | CWBorderWidth));
}

}  // namespace

int ConfigureWindow(WindowRec& window, const ValueList& values, ClientRec& client) {
  WindowChanges changes = ReadChanges(window, values);
  if (const int error = CheckChanges(window, changes, client); error != Success) return error;
  if (!window.parent) return Success;
  if (window.DIXsaveUnder) ClearDIXSaveUnders(window);
  if (RedirectConfigure(window, changes, client)) return Success;

  WindowRec* nextSib = NewPlaceInStack(window, changes);
  if (Resizes(window, changes) && RedirectResize(window, changes, client)) {
    changes.width = window.width;
    changes.height = window.height;
  }
  if (KeepsGeometry(window, changes) && nextSib == window.nextSib) {
    if (changes.mask & CWStackMode) WMStackingHook(window, changes.stackMode);
    return Success;
  }

  SendConfigureNotify(window, changes, nextSib);
  if (IsMoreThanRestack(window, changes)) {
    ApplyGeometry(window, changes, nextSib);
  } else {
    ReflectStackChange(window, nextSib, VTOther);
  }
  return Success;
}

void CirculateWindow(WindowRec& parent, uint8_t direction, ClientRec& client) {
  WindowRec* child = WindowToCirculate(parent, direction);
  if (!child) return;
  const bool raise = direction == RaiseLowest;
  wire::CirculateEvent event{.type = CirculateRequest,
                             .event = parent.id,
                             .window = child->id,
                             .parent = parent.id,
                             .place = raise ? PlaceOnTop : PlaceOnBottom};
  if (MaybeDeliverEventsToClient(parent, MakeEvent(event), SubstructureRedirectMask, client)) return;
  event.type = CirculateNotify;
  DeliverEvent(*child, event);
  ReflectStackChange(*child, raise ? TopChild(parent) : nullptr, VTStack);
}

void ExposeRegionWithExposeWindow(win16::HWND hwnd, const RegionRec& region) {
  if (!ExposeWindow) return;
  winPrepareForExposeWindow(hwnd);
  for (const BoxRec& box : region.boxes()) {
    ConfigureWindow(
        *ExposeWindow,
        {{CWX, box.x1}, {CWY, box.y1}, {CWWidth, box.width()}, {CWHeight, box.height()}, {CWStackMode, Above}},
        *serverClient);
    MapWindow(*ExposeWindow, *serverClient);
    UnmapWindow(*ExposeWindow);
  }
}

}  // namespace quorix
