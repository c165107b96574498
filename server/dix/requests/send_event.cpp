// SendEvent: an event of a client's own making, marked as such and passed on.

#include "include/screen.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/devices.h"
#include "server/dix/events/event_swapping.h"
#include "server/dix/events/sprite.h"
#include "server/dix/extensions.h"
#include "server/dix/lookups.h"
#include "server/dix/request_handlers.h"

namespace quorix {
namespace {

// The type is a single byte, so it can be tested before anything is swapped. Nullopt stands for a
// type that is neither core nor an extension's, which ProcSendEvent answers with BadValue.
std::optional<xEvent> InServerOrder(const ClientRec& client, xEvent event) {
  const bool core = event.type >= KeyPress && event.type <= MappingNotify;
  if (!core && !IsExtensionEvent(event.type)) return std::nullopt;
  if (!client.swapped) return event;
  // Swapping it again undoes that, so SwapEvent gets the whole event in one byte order.
  SwapBytes(event.sequence);  // Reading the request swapped this much of it.
  return SwapEvent(event);
}

// Climbs until a window takes the event, stopAt has been tried or the mask runs empty; a null
// stopAt lets it go up to the root. An empty mask still gets one delivery attempt, at start.
void Propagate(WindowRec& start, const xEvent& event, Mask mask, const WindowRec* stopAt) {
  for (WindowRec* window = &start; window; window = window->parent) {
    if (DeliverEventsToWindow(*window, {&event, 1}, mask) != 0 || window == stopAt) return;
    mask &= ~window->dontPropagateMask;
    if (mask == NoEventMask) return;
  }
}

}  // namespace

int ProcSendEvent(ClientRec& client) {
  const auto request = client.request<wire::SendEvent>();
  if (!request) return BadLength;
  auto event = InServerOrder(client, request->event);
  if (!event) return client.fail(BadValue, request->event.type);

  WindowRec* destination = sprite.win;
  WindowRec* focusWindow = nullptr;
  if (request->destination == InputFocus) {
    const Focus focus = inputInfo.keyboard.focus.win;
    if (focus.none()) return Success;
    focusWindow = focus.pointerRoot ? &RootWindow() : focus.window;
    // If the focus window is an ancestor of the pointer's window, delivery starts at the pointer's
    // window and climbs no further than the focus.
    if (!IsParent(*focusWindow, *sprite.win)) destination = focusWindow;
  } else if (request->destination != PointerWindow) {
    destination = LookupWindow(request->destination, client);
    if (!destination) return BadWindow;
  }
  if (request->propagate > 1) return client.fail(BadValue, request->propagate);

  // This must come before the type is marked, since a type with kSentByClient in it no longer
  // equals SelectionNotify.
  if (event->type == SelectionNotify) {
    RootPropertyNotifyHook(*destination, event->as<wire::SelectionNotifyEvent>());
  }
  event->type |= xEvent::kSentByClient;
  // Without propagate the limit is the destination itself, so one window is tried.
  Propagate(*destination, *event, request->eventMask, request->propagate ? focusWindow : destination);
  return Success;
}

}  // namespace quorix
