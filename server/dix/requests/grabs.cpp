// The requests that grab and release the pointer, the keyboard, buttons and keys.

#include <initializer_list>

#include "include/result.h"
#include "include/screen.h"
#include "server/dix/events/active_grabs.h"
#include "server/dix/events/freezing.h"
#include "server/dix/events/passive_grabs.h"
#include "server/dix/events/sprite.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

// Bits 2 to 14. The key press and release bits, 0 and 1, lie outside, so ProcGrabButton refuses
// them.
constexpr Mask kPointerEventMasks = 0x7FFC;
constexpr uint16_t kAllModifiers = 0xFF;

// Each check leaves what it refuses as the client's error value.
bool Accept(ClientRec& client, bool valid, uint32_t value) {
  if (!valid) client.errorValue = value;
  return valid;
}

// The search stops at the first bad value, so the order of the list decides which one the client
// sees as the error value.
bool AreFlags(ClientRec& client, std::initializer_list<uint8_t> values) {
  return std::ranges::all_of(values, [&](uint8_t value) { return Accept(client, value <= 1, value); });
}

// AnyModifier is a bit of its own above the eight real modifiers, so it is allowed by name. It
// passes alone, while 0x100 or AnyModifier combined with another bit does not.
bool AreModifiers(ClientRec& client, uint16_t modifiers) {
  return Accept(client, modifiers == AnyModifier || modifiers <= kAllModifiers, modifiers);
}

// AnyKey lies outside the range of real keys, so it has to be let through before the keymap is
// asked.
bool IsKey(ClientRec& client, KeyCode key) {
  return Accept(client, key == AnyKey || inputInfo.keyboard.key.curKeySyms.holds(key), key);
}

// Fills in what all four grab requests share. The modes are copied unchecked, so callers test them
// first. The cursor and confining window stay unset, as keyboard and key grabs have neither.
template <class Request>
Result<GrabRec> CreateGrab(ClientRec& client, const Request& request, Mask eventMask) {
  WindowRec* window = LookupWindow(request.grabWindow, client);
  if (!window) return Failure{BadWindow};
  return GrabRec{.resource = client.clientAsMask,
                 .window = window,
                 .ownerEvents = request.ownerEvents != 0,
                 .keyboardMode = request.keyboardMode,
                 .pointerMode = request.pointerMode,
                 .eventMask = eventMask};
}

template <class Request>
Result<GrabRec> CreatePointerGrab(ClientRec& client, const Request& request, Mask eventMask) {
  auto grab = CreateGrab(client, request, eventMask);
  if (!grab) return grab;
  // None means no confinement and is not looked up. The id is stored, not the window, so
  // GrabStatus looks it up again.
  if (request.confineTo != None && !LookupWindow(request.confineTo, client)) return Failure{BadWindow};
  grab->confineTo = request.confineTo;
  // The grab takes a share in the cursor, so the client may free its cursor id while the grab
  // still uses it.
  grab->cursor = ShareResource(request.cursor, RT_CURSOR);
  if (request.cursor != None && !grab->cursor) return Failure{client.fail(BadCursor, request.cursor)};
  return grab;
}

// Takes the Result itself so that an error from building the grab passes straight through, and
// adds what tells a passive grab from an active one: the event type, the button or key, and the
// modifiers.
int AddPassiveGrab(Result<GrabRec> grab, uint8_t type, uint8_t detail, uint16_t modifiers) {
  if (!grab) return grab.error();
  grab->type = type;
  grab->detail.exact = detail;
  grab->modifiersDetail.exact = modifiers;
  return AddPassiveGrabToList(std::move(*grab));
}

int RemovePassiveGrabs(ClientRec& client, uint8_t type) {
  const auto request = client.request<wire::UngrabDetail>();
  if (!request) return BadLength;
  // Only key grabs have their detail checked against the keymap, since a button number is not a
  // key code.
  if (type == KeyPress && !IsKey(client, request->detail)) return BadValue;
  if (!AreModifiers(client, request->modifiers)) return BadValue;
  WindowRec* window = LookupWindow(request->grabWindow, client);
  if (!window) return BadWindow;
  // This grab is just a pattern for what to remove, so its modes and event mask are left out.
  // Ungrabbing something that was never grabbed is not reported as an error.
  DeletePassiveGrabFromList({.resource = client.clientAsMask,
                             .window = window,
                             .type = type,
                             .modifiersDetail = {request->modifiers},
                             .detail = {request->detail}});
  return Success;
}

// Both ends count as valid. With a grab time of 1000 and a current time of 1500, 1000 and 1500
// pass while 999 and 1501 do not.
bool TimeIsValid(const DeviceIntRec& device, TimeStamp time) { return time <= currentTime && time >= device.grabTime; }

bool HoldsGrabAt(const ClientRec& client, const DeviceIntRec& device, uint32_t clientTime) {
  return device.grabbedBy(client.index) && TimeIsValid(device, ClientTimeToServerTime(clientTime));
}

// The order of the tests decides which status is reported when several apply. A client that
// already holds the device gets past the first one, so it can replace its own grab.
uint8_t GrabStatus(const DeviceIntRec& device, const GrabRec& grab, TimeStamp time) {
  if (device.grab && !device.grabbedBy(grab.clientIndex())) return AlreadyGrabbed;
  const WindowRec* confining = LookupIDByType(grab.confineTo, RT_WINDOW);
  // Both windows must be viewable, and the confining one must also have some area for the pointer
  // to stay in. Without a confining window the lookup gives null and that part is skipped.
  if (!grab.window->realized || (confining && (!confining->realized || confining->borderSize.empty()))) {
    return GrabNotViewable;
  }
  // A freeze counts against this client only if someone else caused it. If the client itself holds
  // the other device, it may go ahead.
  const bool frozen = device.sync.byOther && !OtherDevice(device).grabbedBy(grab.clientIndex());
  // When both apply, the pointer reports the freeze and the keyboard the time.
  if (frozen && !IsKeyboard(device)) return GrabFrozen;
  if (!TimeIsValid(device, time)) return GrabInvalidTime;
  return frozen ? GrabFrozen : GrabSuccess;
}

// Takes the grab as a Result, so errors from building it are returned before any state changes. A
// refused grab is not a protocol error: the status goes into the reply.
int GrabDevice(ClientRec& client, DeviceIntRec& device, const Result<GrabRec>& grab, uint32_t clientTime) {
  if (!grab) return grab.error();
  const TimeStamp time = ClientTimeToServerTime(clientTime);
  const uint8_t status = GrabStatus(device, *grab, time);
  if (status == GrabSuccess) {
    // The old grab held the pointer inside a window and the new one does not, so the pointer is
    // released to the whole root. This must come before ActivateGrab, while device.grab is still
    // the old grab.
    if (device.grab && device.grab->confineTo != None && grab->confineTo == None) {
      ConfineCursorToWindow(RootWindow(), false);
    }
    ActivateGrab(device, *grab, time, false);
  }
  return WriteReply(client, wire::ByteReply{.value = status});
}

int UngrabDevice(ClientRec& client, DeviceIntRec& device) {
  const auto request = client.request<wire::TimeRequest>();
  if (!request) return BadLength;
  // The clock is brought up to date first, because TimeIsValid refuses times later than
  // currentTime.
  UpdateCurrentTime();
  // A client without the grab, or with a time out of range, is ignored without an error.
  if (HoldsGrabAt(client, device, request->time)) DeactivateGrab(device);
  return Success;
}

}  // namespace

int ProcGrabPointer(ClientRec& client) {
  const auto request = client.request<wire::GrabPointer>();
  if (!request) return BadLength;
  // This order also settles which bad value is reported: the pointer mode, then the keyboard mode,
  // then ownerEvents.
  if (!AreFlags(client, {request->pointerMode, request->keyboardMode, request->ownerEvents})) return BadValue;
  return GrabDevice(client, inputInfo.pointer, CreatePointerGrab(client, *request, request->eventMask), request->time);
}

int ProcGrabKeyboard(ClientRec& client) {
  const auto request = client.request<wire::GrabKeyboard>();
  if (!request) return BadLength;
  UpdateCurrentTime();
  // The pump may have closed this client, and nothing would ever release its grab.
  if (client.clientGone) return Success;
  if (!AreFlags(client, {request->keyboardMode, request->pointerMode, request->ownerEvents})) return BadValue;
  // The request has no event mask of its own, so the grab is given key presses and releases.
  return GrabDevice(client, inputInfo.keyboard, CreateGrab(client, *request, KeyPressMask | KeyReleaseMask),
                    request->time);
}

int ProcUngrabPointer(ClientRec& client) { return UngrabDevice(client, inputInfo.pointer); }
int ProcUngrabKeyboard(ClientRec& client) { return UngrabDevice(client, inputInfo.keyboard); }

int ProcChangeActivePointerGrab(ClientRec& client) {
  const auto request = client.request<wire::ChangeActivePointerGrab>();
  if (!request) return BadLength;
  auto cursor = ShareResource(request->cursor, RT_CURSOR);
  // The cursor is checked before the grab, so a bad id is an error even for a client that holds no
  // grab. None is valid and leaves the grab without a cursor of its own.
  if (request->cursor != None && !cursor) return client.fail(BadCursor, request->cursor);
  // This also guards the lines below, which use the active grab without testing it.
  if (!HoldsGrabAt(client, inputInfo.pointer, request->time)) return Success;
  inputInfo.pointer.grab->cursor = std::move(cursor);
  inputInfo.pointer.grab->eventMask = request->eventMask;
  // This comes after the new cursor is stored, so that the display is worked out from the changed
  // grab.
  PostNewCursor();
  return Success;
}

int ProcGrabButton(ClientRec& client) {
  const auto request = client.request<wire::GrabButton>();
  if (!request) return BadLength;
  // ownerEvents is tested apart from the modes so that bad modifiers are reported before it.
  if (!AreFlags(client, {request->pointerMode, request->keyboardMode}) || !AreModifiers(client, request->modifiers) ||
      !AreFlags(client, {request->ownerEvents})) {
    return BadValue;
  }
  if (request->eventMask & ~kPointerEventMasks) return client.fail(BadValue, request->eventMask);
  // Presses and releases are added whatever the client asked for. An event mask of 0 becomes 0x4 |
  // 0x8 = 0xC.
  const Mask eventMask = request->eventMask | ButtonPressMask | ButtonReleaseMask;
  return AddPassiveGrab(CreatePointerGrab(client, *request, eventMask), ButtonPress, request->button,
                        request->modifiers);
}

int ProcGrabKey(ClientRec& client) {
  const auto request = client.request<wire::GrabKey>();
  if (!request) return BadLength;
  // Evaluation stops at the first failure, so the error value belongs to the leftmost bad field.
  if (!AreFlags(client, {request->ownerEvents, request->pointerMode, request->keyboardMode}) ||
      !IsKey(client, request->key) || !AreModifiers(client, request->modifiers)) {
    return BadValue;
  }
  return AddPassiveGrab(CreateGrab(client, *request, KeyPressMask | KeyReleaseMask), KeyPress, request->key,
                        request->modifiers);
}

int ProcUngrabButton(ClientRec& client) { return RemovePassiveGrabs(client, ButtonPress); }
int ProcUngrabKey(ClientRec& client) { return RemovePassiveGrabs(client, KeyPress); }

int ProcAllowEvents(ClientRec& client) {
  const auto request = client.request<wire::TimeRequest>();
  if (!request) return BadLength;
  // The modes run from AsyncPointer, 0, to SyncBoth, 7, so one comparison is enough.
  if (request->mode > SyncBoth) return client.fail(BadValue, request->mode);
  // The outcome is left to AllowSome, and the client gets success either way.
  AllowSome(client, ClientTimeToServerTime(request->time), request->mode);
  return Success;
}

}  // namespace quorix
