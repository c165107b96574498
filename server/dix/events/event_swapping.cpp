/*
 * Converts a wire event between the two byte orders by picking the record that matches its type,
 * swapping that record's fields and packing it again. SwapEvent makes the choice. Client messages
 * need a second choice, because the unit size of their data is given inside the event.
 */
#include "server/dix/events/event_swapping.h"

#include "include/wire/constants.h"

namespace quorix {
namespace {

// The record must be the layout that really belongs to the event, since it decides which bytes are
// reversed together. Only its fields are carried over into the new event.
template <class Record>
wire::Event SwapAs(const wire::Event& event) {
  Record record = event.as<Record>();
  SwapBytes(record);
  return wire::MakeEvent(record);
}

wire::Event SwapClientMessage(const wire::Event& event) {
  // Reading the message as bytes first is enough to learn the format, a single byte that is the
  // same in both orders.
  auto message = event.as<wire::ClientMessageEvent<uint8_t>>();
  // The data is swapped in units of the format: with 16, the bytes 12 34 56 78 become 34 12 78 56,
  // with 32 they become 78 56 34 12, and with 8 they stay put.
  if (message.format == 32) return SwapAs<wire::ClientMessageEvent<uint32_t>>(event);
  if (message.format == 16) return SwapAs<wire::ClientMessageEvent<uint16_t>>(event);
  // With any other format the unit size is unknown, so the data is cleared rather than passed on
  // in an uncertain order.
  if (message.format != 8) message.data = {};
  SwapBytes(message);
  return wire::MakeEvent(message);
}

}  // namespace

// The same call serves both directions, because reversing a field's bytes twice restores it.
std::optional<wire::Event> SwapEvent(const wire::Event& event) {
  switch (event.code()) {
    case ErrorPacket:
      return SwapAs<wire::ErrorEvent>(event);
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      return SwapAs<wire::DeviceEvent>(event);
    case EnterNotify:
    case LeaveNotify:
      return SwapAs<wire::CrossingEvent>(event);
    case FocusIn:
    case FocusOut:
      return SwapAs<wire::FocusEvent>(event);
    case KeymapNotify:
      return SwapAs<wire::KeymapEvent>(event);
    case Expose:
      return SwapAs<wire::ExposeEvent>(event);
    case GraphicsExpose:
      return SwapAs<wire::GraphicsExposeEvent>(event);
    case NoExpose:
      return SwapAs<wire::NoExposeEvent>(event);
    case VisibilityNotify:
      return SwapAs<wire::VisibilityEvent>(event);
    case CreateNotify:
      return SwapAs<wire::CreateNotifyEvent>(event);
    case DestroyNotify:
      return SwapAs<wire::DestroyNotifyEvent>(event);
    case UnmapNotify:
      return SwapAs<wire::UnmapNotifyEvent>(event);
    case MapNotify:
      return SwapAs<wire::MapNotifyEvent>(event);
    case MapRequest:
      return SwapAs<wire::MapRequestEvent>(event);
    case ReparentNotify:
      return SwapAs<wire::ReparentNotifyEvent>(event);
    case ConfigureNotify:
      return SwapAs<wire::ConfigureNotifyEvent>(event);
    case ConfigureRequest:
      return SwapAs<wire::ConfigureRequestEvent>(event);
    case GravityNotify:
      return SwapAs<wire::GravityNotifyEvent>(event);
    case ResizeRequest:
      return SwapAs<wire::ResizeRequestEvent>(event);
    case CirculateNotify:
    case CirculateRequest:
      return SwapAs<wire::CirculateEvent>(event);
    case PropertyNotify:
      return SwapAs<wire::PropertyNotifyEvent>(event);
    case SelectionClear:
      return SwapAs<wire::SelectionClearEvent>(event);
    case SelectionRequest:
      return SwapAs<wire::SelectionRequestEvent>(event);
    case SelectionNotify:
      return SwapAs<wire::SelectionNotifyEvent>(event);
    case ColormapNotify:
      return SwapAs<wire::ColormapNotifyEvent>(event);
    case MappingNotify:
      return SwapAs<wire::MappingNotifyEvent>(event);
    case ClientMessage:
      return SwapClientMessage(event);
    default:
      // The caller has to deal with this case, as there is no event to send on.
      return std::nullopt;
  }
}

}  // namespace quorix
