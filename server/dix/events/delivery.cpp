/*
 * Decides which clients receive an event and writes it in their byte order. DeliverEvents picks
 * the windows, DeliverEventsToWindow offers the event to the clients listed there, and
 * TryClientEvents tests the mask and any grab for one client. A positive result means delivery,
 * zero that nobody took the event, and a negative one that a grab kept it from clients that had
 * selected it. Delivery has side effects: a button press can start a grab, and motion records the
 * window for hints.
 */
#include "server/dix/events/delivery.h"

#include <vector>

#include "server/dix/clients.h"
#include "server/dix/events/active_grabs.h"
#include "server/dix/events/event_swapping.h"
#include "server/dix/extensions.h"
#include "server/dix/server_time.h"
#include "server/os/client_output.h"
#include "server/os/trace.h"

namespace quorix {
namespace {

constexpr Mask kNeverSelected = 0x80000000;
constexpr Mask kStructureMasks = StructureNotifyMask | SubstructureNotifyMask;

// The button bits of the state double as the Button1Motion to Button5Motion bits of a mask.
Mask MotionFilter() {
  const ButtonClassRec& button = inputInfo.pointer.button;
  // With button 1 held, `button.state` has bit 0x100, which is also Button1MotionMask, so motion
  // passes for clients that selected PointerMotion, Button1Motion or ButtonMotion. The filter
  // therefore holds only for the present button state.
  return PointerMotionMask | button.state | (button.down.any() ? ButtonMotionMask : 0);
}

bool IsCritical(const xEvent& event) { return event.code() >= KeyPress && event.code() <= ButtonRelease; }

// Every structure event names the window that it is reported on in the same place.
xEvent ReportedOn(xEvent event, const WindowRec& window) {
  auto head = event.as<wire::DestroyNotifyEvent>();
  head.event = window.id;
  std::memcpy(&event, &head, sizeof head);
  return event;
}

int DeliverStructureEvent(WindowRec* window, const xEvent& event, Mask filter) {
  if (!window) return 0;
  const xEvent reported = ReportedOn(event, *window);
  return DeliverEventsToWindow(*window, {&reported, 1}, filter);
}

int TryMotionEvent(ClientRec& client, xEvent event, Mask mask) {
  const bool hint = mask & PointerMotionHintMask;
  const WindowRec* hinted = inputInfo.pointer.motionHintWindow;
  // A hint already given for this window still stands, so nothing more is written. The result is 1
  // all the same, because the client did select the event, and a zero would count it as not
  // delivered.
  if (hint && hinted && hinted->id == event.as<wire::DeviceEvent>().event) return 1;
  event.detail = hint ? NotifyHint : NotifyNormal;
  WriteEventsToClient(client, {&event, 1});
  return 1;
}

}  // namespace

Mask FilterOf(uint8_t eventType) {
  switch (eventType) {
    case ErrorPacket:
    case ReplyPacket:
      return kNeverSelected;
    case KeyPress:
      return KeyPressMask;
    case KeyRelease:
      return KeyReleaseMask;
    case ButtonPress:
      return ButtonPressMask;
    case ButtonRelease:
      return ButtonReleaseMask;
    case MotionNotify:
      return MotionFilter();
    case EnterNotify:
      return EnterWindowMask;
    case LeaveNotify:
      return LeaveWindowMask;
    case FocusIn:
    case FocusOut:
      return FocusChangeMask;
    case KeymapNotify:
      return KeymapStateMask;
    case Expose:
      return ExposureMask;
    case VisibilityNotify:
      return VisibilityChangeMask;
    case CreateNotify:
      return SubstructureNotifyMask;
    case DestroyNotify:
    case UnmapNotify:
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
    case GravityNotify:
    case CirculateNotify:
      return kStructureMasks;
    case MapRequest:
    case ConfigureRequest:
    case CirculateRequest:
      return SubstructureRedirectMask;
    case ResizeRequest:
      return ResizeRedirectMask;
    case PropertyNotify:
      return PropertyChangeMask;
    case ColormapNotify:
      return ColormapChangeMask;
    default:
      // No mask selects such an event, so DeliverEventsToWindow offers it to the client that
      // `window.id` belongs to, and not to the other clients.
      return CantBeFiltered;
  }
}

void WriteEventsToClient(ClientRec& client, std::span<const xEvent> events) {
  // Numbering a copy leaves the caller's events unchanged, since the same ones may go to several
  // clients, each with its own sequence number.
  static std::vector<xEvent> numbered;
  numbered.assign(events.begin(), events.end());
  for (xEvent& event : numbered) {
    // A KeymapNotify has no sequence number: those bytes are key bits.
    if (event.code() != KeymapNotify) event.sequence = client.sequence;
  }
  if (CaptureEnabled) CaptureEvents(client, numbered);
  if (!client.swapped) return WriteToClient(client, AsBytes(numbered));
  for (const xEvent& event : numbered) {
    if (const auto swapped = SwapEvent(event)) WriteToClient(client, BytesOf(*swapped));
  }
}

int TryClientEvents(ClientRec* client, std::span<const xEvent> events, Mask mask, Mask filter, const GrabRec* grab) {
  if (!client || client == serverClient || client->clientGone || events.empty()) return 0;
  if (filter != CantBeFiltered && !(mask & filter)) return 0;
  // Comes after the mask test, so that -1 stands for a client that wanted the event but lost it to
  // the grab.
  if (grab && grab->clientIndex() != client->index) return -1;
  if (events[0].type == MotionNotify) return TryMotionEvent(*client, events[0], mask);
  WriteEventsToClient(*client, events);
  if (IsCritical(events[0])) SetCriticalOutputPending();
  return 1;
}

int DeliverEventsToWindow(WindowRec& window, std::span<const xEvent> events, Mask filter, const GrabRec* grab) {
  if (events.empty()) return 0;
  if (filter != CantBeFiltered && (events[0].code() >= kFirstExtensionEvent || !(window.allEventMasks() & filter))) {
    return 0;
  }

  int deliveries = 0, refusals = 0;
  OtherClients taker;
  const auto offer = [&](OtherClients selection) {
    const int result = TryClientEvents(ClientOf(selection.resource), events, selection.mask, filter, grab);
    if (result < 0) --refusals;
    if (result <= 0) return;
    ++deliveries;
    taker = selection;
  };
  offer({window.id, window.eventMask});
  if (filter != CantBeFiltered) {
    for (const OtherClients& other : window.otherClients) offer(other);
  }
  // Two refusals and no delivery give -2; one delivery and two refusals give 1.
  if (deliveries == 0) return refusals;

  // The client that took the press, the last one if there were several, gets a passive grab with
  // the mask it selected here, which ends when the last button is released. The whole type is
  // compared, so a press with the SendEvent bit set starts none.
  if (events[0].type == ButtonPress && !grab) {
    const GrabRec implicit{.resource = taker.resource,
                           .window = &window,
                           .ownerEvents = (taker.mask & OwnerGrabButtonMask) != 0,
                           .eventMask = taker.mask};
    ActivateGrab(inputInfo.pointer, implicit, currentTime, true);
  } else if (events[0].type == MotionNotify) {
    inputInfo.pointer.motionHintWindow = &window;
  }
  return deliveries;
}

bool MaybeDeliverEventsToClient(WindowRec& window, const xEvent& event, Mask filter, const ClientRec& requester) {
  const auto offer = [&](XID selector) {
    ClientRec* client = ClientOf(selector);
    return client != &requester && TryClientEvents(client, {&event, 1}) > 0;
  };
  // Only the first selection that matches is asked. If it is the requester's own, the answer is
  // false and no other client is tried.
  if (window.eventMask & filter) return offer(window.id);
  for (const OtherClients& other : window.otherClients) {
    if (other.mask & filter) return offer(other.resource);
  }
  return false;
}

int DeliverEvents(WindowRec& window, std::span<const xEvent> events, WindowRec* otherParent) {
  if (events.empty()) return 0;
  const Mask filter = FilterOf(events[0].code());
  // CreateNotify has SubstructureNotifyMask alone and so leaves here: the window passed for it
  // must be the parent. The first event's filter decides for the whole span.
  if (filter != kStructureMasks) return DeliverEventsToWindow(window, events, filter);

  int deliveries = 0;
  for (const xEvent& event : events) {
    deliveries += DeliverStructureEvent(&window, event, StructureNotifyMask);
    deliveries += DeliverStructureEvent(window.parent, event, SubstructureNotifyMask);
    if (event.code() == ReparentNotify) deliveries += DeliverStructureEvent(otherParent, event, SubstructureNotifyMask);
  }
  return deliveries;
}

}  // namespace quorix
