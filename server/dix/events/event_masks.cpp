/*
 * Keeps the event selections of a window and the summary that delivery consults. The owner's mask
 * sits in the window itself, while other clients' masks sit in a list whose entries are also
 * resources. Changes to a selection, to the do-not-propagate mask or to that list end in
 * RecalculateDeliverableEvents, which carries them down the tree. The last function detaches
 * grabs, focus and motion hints from a window that is going away.
 */
#include "server/dix/events/event_masks.h"

#include <algorithm>

#include "server/dix/events/active_grabs.h"
#include "server/dix/events/focus.h"
#include "server/dix/events/sprite.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"

namespace quorix {
namespace {

constexpr Mask kAllEventMasks = (OwnerGrabButtonMask << 1) - 1;
// Selections that one client at a time may hold on a window.
constexpr Mask AtMostOneClient = SubstructureRedirectMask | ResizeRedirectMask | ButtonPressMask;
constexpr Mask PropagateMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               Button1MotionMask | Button2MotionMask | Button3MotionMask | Button4MotionMask |
                               Button5MotionMask | ButtonMotionMask;

bool Owns(const ClientRec& client, XID id) { return ClientIndexOf(id) == client.index; }

template <class Window>
auto* FindOtherClient(Window& window, const ClientRec& client) {
  const auto found = std::ranges::find_if(window.otherClients,
                                          [&](const OtherClients& other) { return Owns(client, other.resource); });
  return found == window.otherClients.end() ? nullptr : &*found;
}

// The owner's mask is stored in place. Another client gets a list entry with its first non-empty
// mask and loses it by selecting nothing; selecting nothing without an entry changes nothing.
void StoreSelection(WindowRec& window, const ClientRec& client, Mask mask) {
  if (Owns(client, window.id)) {
    window.eventMask = mask;
  } else if (OtherClients* other = FindOtherClient(window, client)) {
    other->mask = mask;
    if (mask == NoEventMask) FreeResource(other->resource);
  } else if (mask != NoEventMask) {
    const XID resource = FakeClientID(client.index);
    // The list has room before the entry becomes a resource, so that memory running out leaves neither an entry
    // without its resource nor a resource without its entry.
    std::vector<OtherClients>& list = window.otherClients;
    // Capacity grows 0, 4, 8, 16, so the insertion below never has to allocate.
    if (list.size() == list.capacity()) list.reserve(std::max<size_t>(4, 2 * list.capacity()));
    // The entry only borrows the window, which frees it before it goes.
    AddResource(resource, RT_OTHERCLIENT, std::shared_ptr<WindowRec>(std::shared_ptr<void>(), &window));
    list.insert(list.begin(), {resource, mask});
  }
}

}  // namespace

int EventSelectForWindow(WindowRec& window, ClientRec& client, Mask mask) {
  if (mask & ~kAllEventMasks) return client.fail(BadValue, mask);
  const Mask previous = EventMaskForClient(window, client);
  // Removing the client's previous bits leaves those it newly asks for. If A holds
  // ButtonPressMask, B is refused it, but A may select it again.
  if (mask & AtMostOneClient & window.allEventMasks() & ~previous) return BadAccess;

  // Asked last, because the local window manager stops when it agrees.
  if (!window.parent && (mask & SubstructureRedirectMask)) {
    if (!WMRedirectSelected(client)) return BadAccess;
    RemoteWMClient = &client;
  }

  StoreSelection(window, client, mask);
  PointerDevice& pointer = inputInfo.pointer;
  // Newly selecting hints on the window that was last sent one makes it due another, unless a grab
  // is active, when the grab's mask matters too.
  if (pointer.motionHintWindow == &window && (mask & ~previous & PointerMotionHintMask) && !pointer.grab) {
    pointer.motionHintWindow = nullptr;
  }
  RecalculateDeliverableEvents(window);
  // Told last, since the local window manager starts again when nobody redirects any more.
  if (!window.parent && (previous & ~mask & SubstructureRedirectMask)) WMRedirectReleased(client);
  return Success;
}

void EventSuppressForWindow(WindowRec& window, Mask mask) {
  window.dontPropagateMask = mask;
  RecalculateDeliverableEvents(window);
}

Mask EventMaskForClient(const WindowRec& window, const ClientRec& client) {
  if (Owns(client, window.id)) return window.eventMask;
  const OtherClients* other = FindOtherClient(window, client);
  return other ? other->mask : NoEventMask;
}

void RecalculateDeliverableEvents(WindowRec& top) {
  // Only the top window's list can have changed, so the windows below keep their stored sums.
  top.otherEventMasks = NoEventMask;
  for (const OtherClients& other : top.otherClients) top.otherEventMasks |= other.mask;

  TraverseTree(top, [](WindowRec& window) {
    Mask deliverable = window.allEventMasks();
    // A parent that can deliver key and button presses passes on only the key presses to a child
    // whose do-not-propagate mask has ButtonPressMask. The parent's value must be up to date by
    // now, so the walk has to go from the top down.
    if (window.parent) deliverable |= window.parent->deliverableEvents & ~window.dontPropagateMask & PropagateMask;
    const uint16_t before = std::exchange(window.deliverableEvents, static_cast<uint16_t>(deliverable));
    // Children inherit nothing but the PropagateMask bits, so if those are unchanged the whole
    // subtree is still right and is skipped. These bits all fit in the 16 that are stored.
    return (before ^ deliverable) & PropagateMask ? Walk::Children : Walk::SkipChildren;
  });
}

void OtherClientGone(WindowRec& window, XID id) {
  std::erase_if(window.otherClients, [id](const OtherClients& other) { return other.resource == id; });
  RecalculateDeliverableEvents(window);
}

void DeleteWindowFromAnyEvents(WindowRec& window, bool freeResources) {
  PointerDevice& pointer = inputInfo.pointer;
  KeyboardDevice& keyboard = inputInfo.keyboard;
  if (freeResources) {
    // Ending a grab below plays the events it held, which must neither fire a grab of the window's nor find the
    // pointer in it.
    while (!window.passiveGrabs.empty()) FreeResource(window.passiveGrabs.front()->resource);
    DeleteWindowFromSprite(window);
  }
  // Being the confining window is enough to end a pointer grab. This repeats because events played
  // on release may start another grab on the window.
  while (pointer.grab && (pointer.grab->window == &window || pointer.grab->confineTo == window.id)) {
    DeactivateGrab(pointer);
  }
  while (keyboard.grab && keyboard.grab->window == &window) DeactivateGrab(keyboard);
  // The root is left out, as it has no parent for the focus to revert to.
  if (keyboard.focus.win.window == &window && window.parent) RevertFocus();
  // Left in place, this pointer would outlive a window that is being destroyed.
  if (pointer.motionHintWindow == &window) pointer.motionHintWindow = nullptr;
  // A window that is merely no longer viewable keeps its selections for when it is mapped again.
  if (!freeResources) return;

  while (!window.otherClients.empty()) FreeResource(window.otherClients.front().resource);
}

}  // namespace quorix
