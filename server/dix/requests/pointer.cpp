// The requests that read and move the pointer, and those for its mapping and controls.

#include <algorithm>

#include "include/cursor.h"
#include "include/screen.h"
#include "platform/user/input.h"
#include "server/dix/events/device_delivery.h"
#include "server/dix/events/devices.h"
#include "server/dix/events/sprite.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"
#include "server/dix/windows/visibility.h"

namespace quorix {
namespace {

// A width or height of 0 sets no bound on that side.
bool PointerIsInSource(const WindowRec& source, const wire::WarpPointer& request) {
  const int x = sprite.hotPhys.x - source.x - request.srcX;
  const int y = sprite.hotPhys.y - source.y - request.srcY;
  if (x < 0 || y < 0 || (request.srcWidth && x >= request.srcWidth) || (request.srcHeight && y >= request.srcHeight)) {
    return false;
  }
  return PointInWindowIsVisible(source, sprite.hotPhys.x, sprite.hotPhys.y);
}

// The first button that the map names twice.
std::optional<uint8_t> BadDeviceMap(Bytes map) {
  const auto twice =
      std::ranges::find_if(map, [&](uint8_t button) { return button && std::ranges::count(map, button) > 1; });
  if (twice == map.end()) return std::nullopt;
  return *twice;
}

}  // namespace

int ProcQueryPointer(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  const WindowRec* window = LookupWindow(request->id, client);
  if (!window) return BadWindow;
  MaybeStopHint(client);
  // The sprite stands still while the pointer is over other programs or windows that are disabled, so ask Windows
  // where it is and the tree what lies there; but while the pointer is frozen the answer is where the events so far
  // have left it.
  const win16::POINT at = inputInfo.pointer.frozen() ? win16::POINT{sprite.hot.x, sprite.hot.y} : win16::GetCursorPos();
  const DDXPointRec point{static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)};
  return WriteReply(client, wire::QueryPointerReply{.sameScreen = true,
                                                    .root = RootWindow().id,
                                                    .child = ChildOnTheWayTo(*window, point),
                                                    .rootX = point.x,
                                                    .rootY = point.y,
                                                    .winX = static_cast<int16_t>(at.x - window->x),
                                                    .winY = static_cast<int16_t>(at.y - window->y),
                                                    .mask = InputState()});
}

// The pointer keeps no history.
int ProcGetMotionEvents(ClientRec& client) {
  const auto request = client.request<wire::GetMotionEvents>();
  if (!request) return BadLength;
  if (!LookupWindow(request->window, client)) return BadWindow;
  MaybeStopHint(client);
  return WriteReply(client, wire::GetMotionEventsReply{});
}

int ProcWarpPointer(ClientRec& client) {
  const auto request = client.request<wire::WarpPointer>();
  if (!request) return BadLength;
  const WindowRec* destination = LookupWindow(request->destination, client);
  if (request->destination != None && !destination) return BadWindow;
  const WindowRec* source = LookupWindow(request->source, client);
  if (request->source != None && !source) return BadWindow;
  if (source && !PointerIsInSource(*source, *request)) return Success;
  const DDXPointRec base = destination ? DDXPointRec{destination->x, destination->y} : sprite.hotPhys;
  WarpSprite(base.x + request->dstX, base.y + request->dstY);
  return Success;
}

int ProcRecolorCursor(ClientRec& client) {
  const auto request = client.request<wire::RecolorCursor>();
  if (!request) return BadLength;
  CursorRec* cursor = LookupIDByType(request->cursor, RT_CURSOR);
  if (!cursor) return client.fail(BadCursor, request->cursor);
  cursor->fore = request->fore;
  cursor->back = request->back;
  TheScreen().RecolorCursor(*cursor);
  return Success;
}

int ProcChangePointerControl(ClientRec& client) {
  const auto request = client.request<wire::ChangePointerControl>();
  if (!request) return BadLength;
  if (request->doAcceleration > 1) return client.fail(BadValue, request->doAcceleration);
  if (request->doThreshold > 1) return client.fail(BadValue, request->doThreshold);

  PtrCtrl ctrl = inputInfo.pointer.ctrl;
  const auto set = [&](int PtrCtrl::*field, int value, int least) {
    ctrl.*field = value == kRestoreDefault ? PtrCtrl{}.*field : value;
    if (ctrl.*field < least) client.errorValue = static_cast<uint32_t>(value);
    return ctrl.*field >= least;
  };
  if (request->doAcceleration &&
      !(set(&PtrCtrl::num, request->numerator, 0) && set(&PtrCtrl::den, request->denominator, 1))) {
    return BadValue;
  }
  if (request->doThreshold && !set(&PtrCtrl::threshold, request->threshold, 0)) return BadValue;
  inputInfo.pointer.ctrl = ctrl;
  return Success;
}

int ProcGetPointerControl(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const PtrCtrl& ctrl = inputInfo.pointer.ctrl;
  return WriteReply(client, wire::GetPointerControlReply{.numerator = static_cast<uint16_t>(ctrl.num),
                                                         .denominator = static_cast<uint16_t>(ctrl.den),
                                                         .threshold = static_cast<uint16_t>(ctrl.threshold)});
}

int ProcSetPointerMapping(ClientRec& client) {
  const auto request = client.listRequest<wire::SetPointerMapping>();
  const auto map = request ? request.exactly(request->count) : std::nullopt;
  if (!map) return BadLength;
  ButtonClassRec& button = inputInfo.pointer.button;
  if (request->count != button.numButtons) return client.fail(BadValue, request->count);
  if (const auto twice = BadDeviceMap(*map)) return client.fail(BadValue, *twice);
  for (uint8_t physical = 1; physical <= button.numButtons; ++physical) {
    if (button.down.test(physical) && button.map[physical] != (*map)[physical - 1]) {
      return WriteReply(client, wire::ByteReply{.value = MappingBusy});
    }
  }
  std::ranges::copy(*map, button.map.begin() + 1);
  SendMappingNotify(MappingPointer);
  return WriteReply(client, wire::ByteReply{.value = MappingSuccess});
}

int ProcGetPointerMapping(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const ButtonClassRec& button = inputInfo.pointer.button;
  return WriteReply(client, wire::ByteReply{.value = button.numButtons},
                    Bytes(button.map).subspan(1, button.numButtons));
}

}  // namespace quorix
