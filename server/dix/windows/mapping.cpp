/*
 * Maps, unmaps and reparents windows. Mapping notifies clients, realizes the subtree if the parent
 * is realized, and only then marks, validates and exposes; unmapping takes the subtree down first
 * and then hands its area to others. The forms for all children change every eligible child before
 * one shared validation, and remember them by id, since a pointer could go stale in between.
 * Reparenting is an unmap, a relink and, for a window that was mapped, a new map.
 */
#include "server/dix/windows/mapping.h"

#include <vector>

#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/event_masks.h"
#include "server/dix/events/sprite.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/layout/geometry.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/layout/validation.h"
#include "server/dix/windows/visibility.h"
#include "server/dix/windows/window_tree.h"
#include "server/os/dispatch_state.h"

// Showing or hiding a Windows window runs window procedures, which may configure other windows. So windows are
// marked only after that, with nothing between the marking and the validation.

namespace quorix {
namespace {

void RealizeTree(WindowRec& top) {
  TraverseTree(top, [](WindowRec& window) {
    // An unmapped window keeps its whole subtree unrealized, even inferiors that are mapped
    // themselves; they follow when it is mapped.
    if (!window.mapped) return Walk::SkipChildren;
    window.realized = true;
    window.viewable = !window.inputOnly();
    if (window.viewable) NoteToSettle(window);
    if (window.inputOnly()) CountRealizedInputOnly(1);
    if (window.saveUnder) CountViewableSaveUnder(1);
    TheScreen().RealizeWindow(window);
    return Walk::Children;
  });
}

void StopViewing(WindowRec& window, bool keepClips) {
  if (window.saveUnder) CountViewableSaveUnder(-1);
  window.viewable = false;
  // Needs the clip list, which the next step may clear.
  if (window.backStorage) TheScreen().SaveDoomedAreas(window, window.clipList, 0, 0);
  if (!keepClips) window.clipList = window.borderClip = {};
  // A new serial number makes graphics contexts that were validated against the old clip be
  // validated again.
  window.serialNumber = NextSerialNumber();
}

void UnrealizeTree(WindowRec& top, bool fromConfigure) {
  TraverseTree(top, [&](WindowRec& window) {
    if (!window.realized) return Walk::SkipChildren;
    window.realized = false;
    if (window.inputOnly()) CountRealizedInputOnly(-1);
    window.visibility = VisibilityNotViewable;
    TheScreen().UnrealizeWindow(window);
    DeleteWindowFromAnyEvents(window, false);
    // The validation that follows an ordinary unmap hands the top window's area on to others.
    if (window.viewable) StopViewing(window, &window == &top && !fromConfigure);
    return Walk::Children;
  });
}

// True when a remote window manager has taken the request over.
bool RedirectMap(WindowRec& window, const ClientRec& client) {
  const wire::MapRequestEvent event{.type = MapRequest, .parent = window.parent->id, .window = window.id};
  return MaybeDeliverEventsToClient(*window.parent, MakeEvent(event), SubstructureRedirectMask, client);
}

void SetMapped(WindowRec& window) {
  window.mapped = true;
  DeliverEvent(window, wire::MapNotifyEvent{
                           .type = MapNotify, .window = window.id, .overrideRedirect = window.overrideRedirect});
  // Under an unrealized parent only the flag is set; the window is realized later, by the walk
  // that realizes the parent.
  if (window.parent->realized) RealizeTree(window);
}

void SetUnmapped(WindowRec& window, bool fromConfigure) {
  DeliverEvent(window,
               wire::UnmapNotifyEvent{.type = UnmapNotify, .window = window.id, .fromConfigure = fromConfigure});
  window.mapped = false;
  UnrealizeTree(window, fromConfigure);
}

void MapRoot(WindowRec& root) {
  root.mapped = true;
  RealizeTree(root);
  RegionRec exposed = root.clipList;
  TheScreen().WindowExposures(root, exposed, nullptr);
}

void ValidateMapped(WindowRec& window) {
  MarkOverlappedWindows(window, &window);
  // The walk starts below the window, but the siblings above that point still count as cover, and
  // the window is now one of them.
  const bool released = CheckSaveUnder(window, window.nextSib);
  {
    // For an ordinary window, mapped while save-unders are provided here, the saving of doomed
    // areas is off during the validation.
    const ScopedValue saving(saveDoomedAreasEnabled, window.saveUnder || !ProvidingSaveUnders());
    ValidateAndExpose(*window.parent, &window, VTMap);
  }
  if (released) DoChangeSaveUnder(*window.parent, window.nextSib);
}

void ValidateUnmapped(WindowRec& window) {
  // MarkOverlappedWindows passes over windows that are no longer viewable, so the unmapped one is
  // marked by hand.
  AllocValidateRecord(window);
  MarkOverlappedWindows(window, window.nextSib);
  ValidateAndExpose(*window.parent, &window, VTUnmap);
}

// Those of the windows that still exist and are children of `parent`.
std::vector<WindowRec*> ChildrenAmong(const WindowRec& parent, const std::vector<XID>& ids) {
  std::vector<WindowRec*> children;
  for (const XID id : ids) {
    WindowRec* child = LookupIDByType(id, RT_WINDOW);
    if (child && child->parent == &parent) children.push_back(child);
  }
  return children;
}

bool IsWithin(const WindowRec& window, const WindowRec& top) { return &window == &top || IsParent(top, window); }

}  // namespace

void MapWindow(WindowRec& window, ClientRec& client) {
  if (window.mapped) return;
  if (!window.parent) return MapRoot(window);
  // An override-redirect window asks neither manager. Otherwise the local one is asked before a
  // remote one, and if either takes the request the window stays unmapped here.
  if (!window.overrideRedirect && (WMMapRequest(client, window) || RedirectMap(window, client))) return;

  SetMapped(window);
  if (window.viewable) ValidateMapped(window);
  if (window.realized) WindowsRestructured();
}

void MapSubwindows(WindowRec& window, ClientRec& client) {
  std::vector<XID> mapped;
  ForEachChild(window, StackOrder::TopFirst, [&](WindowRec& child) {
    if (child.mapped || &child == ExposeWindow || (!child.overrideRedirect && RedirectMap(child, client))) return;
    mapped.push_back(child.id);
    SetMapped(child);
  });

  bool marked = false;
  for (WindowRec* child : ChildrenAmong(window, mapped)) {
    // The marking runs for each viewable child, even after an earlier one has answered true, as
    // this assignment does not short-circuit.
    if (child->viewable) marked |= MarkOverlappedWindows(*child, child);
  }
  if (marked) {
    const bool released = ChangeSaveUnder(window, window.firstChild);
    ValidateAndExpose(window, nullptr, VTMap);
    if (released) DoChangeSaveUnder(window, window.firstChild);
  }
  if (!mapped.empty()) WindowsRestructured();
}

void UnmapWindow(WindowRec& window, bool fromConfigure) {
  if (!window.mapped || !window.parent) return;
  // Both are read now because SetUnmapped clears them.
  const bool wasRealized = window.realized;
  const bool wasViewable = window.viewable;
  {
    const ScopedValue quiet(winSuppressXRestack, true);  // Hiding a Windows window activates another.
    SetUnmapped(window, fromConfigure);
  }
  // The second test is for a window that was made viewable again while it was being hidden; it has
  // no area to hand on.
  if (wasViewable && !window.viewable) {
    // A resize that unmaps a child by gravity does the marking and validation itself afterwards.
    if (!fromConfigure && !screenClosing) ValidateUnmapped(window);
    if (CheckSaveUnder(window, window.nextSib)) DoChangeSaveUnder(*window.parent, window.nextSib);
    // The save-under walk skips windows that are not viewable, so it would leave this flag set.
    window.DIXsaveUnder = false;
  }
  if (wasRealized && !fromConfigure) WindowUnmapped(window);
  WMUnmapHook(window);
}

void UnmapSubwindows(WindowRec& window) {
  if (!window.firstChild) return;
  std::vector<XID> hidden;
  ForEachChild(window, StackOrder::BottomFirst, [&](WindowRec& child) {
    if (!child.mapped || &child == RealChildHead(window)) return;
    // Noted first, because SetUnmapped clears the flag.
    if (child.viewable) hidden.push_back(child.id);
    SetUnmapped(child, false);
    if (window.viewable) child.DIXsaveUnder = false;
  });

  if (window.viewable) {
    for (WindowRec* child : ChildrenAmong(window, hidden)) {
      // A child that has become viewable again in the meantime gets no mark here.
      if (!child->viewable) AllocValidateRecord(*child);
    }
    if (!hidden.empty()) ValidateAndExpose(window, nullptr, VTUnmap);
    if (ChangeSaveUnder(window, TopChild(window))) DoChangeSaveUnder(window, window.firstChild);
  }
  if (window.realized) WindowsRestructured();
}

int ReparentWindow(WindowRec& window, WindowRec& newParent, int x, int y, ClientRec& client) {
  // Moving a window into itself or into an inferior would close the tree into a loop.
  if (IsWithin(newParent, window)) return BadMatch;
  const bool wasMapped = window.mapped;
  UnmapWindow(window);
  DeliverEvent(window,
               wire::ReparentNotifyEvent{.type = ReparentNotify,
                                         .window = window.id,
                                         .parent = newParent.id,
                                         .x = static_cast<int16_t>(x),
                                         .y = static_cast<int16_t>(y),
                                         .overrideRedirect = window.overrideRedirect},
               &newParent);

  const WindowRec& oldParent = *window.parent;
  UnlinkWindow(window);
  window.parent = &newParent;
  LinkWindow(window, TopChild(newParent));
  PlaceWindow(window, x, y);
  winReparentHwnd(window);
  // Comes after the relinking, as destroying a window destroys its children with it. The frame
  // stays when the new parent is the frame itself or lies inside it.
  if (IsFrame(oldParent) && !IsWithin(newParent, oldParent)) FreeResourceByType(oldParent.id, RT_WINDOW);

  TheScreen().PositionWindow(window, window.x, window.y);
  // A zero change shifts no child within the window; the call is for the inferiors' positions on
  // the screen, which moved along with it.
  ResizeChildrenWinSize(window, {});
  // The request goes through redirection again, now at the new parent, so the window may stay
  // unmapped.
  if (wasMapped) MapWindow(window, client);
  RecalculateDeliverableEvents(window);
  return Success;
}

}  // namespace quorix
