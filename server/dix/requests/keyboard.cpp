// The requests for the keyboard's focus, state, mappings and controls.

#include <bit>

#include "include/value_list.h"
#include "server/dix/events/focus.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"

namespace quorix {
namespace {

constexpr int kFullVolume = 100;
constexpr int kLedCount = 32;

ModifierMap ModifiersOfKeys(std::span<const KeyCode> keys) {
  ModifierMap map{};
  const size_t keysPerModifier = keys.size() / kModifierCount;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i]) map[keys[i]] |= static_cast<uint8_t>(1 << (i / keysPerModifier));
  }
  return map;
}

bool ChangesHeldKey(const KeyClassRec& key, const ModifierMap& map) {
  for (size_t code = 0; code < map.size(); ++code) {
    if (key.down.test(static_cast<KeyCode>(code)) && map[code] != key.modifierMap[code]) return true;
  }
  return false;
}

// The values of one ChangeKeyboardControl, applied to a copy so that an error changes nothing.
class ControlChange {
 public:
  ControlChange(ClientRec& client, Mask mask) : client_(client), mask_(mask) {}

  const KeybdCtrl& result() const { return ctrl_; }

  int apply(Mask bit, uint32_t value) {
    const auto byte = static_cast<uint8_t>(value);
    switch (bit) {
      case KBKeyClickPercent:
        return setNumber(&KeybdCtrl::click, static_cast<int8_t>(value), kFullVolume);
      case KBBellPercent:
        return setNumber(&KeybdCtrl::bell, static_cast<int8_t>(value), kFullVolume);
      case KBBellPitch:
        return setNumber(&KeybdCtrl::bell_pitch, static_cast<int16_t>(value), INT16_MAX);
      case KBBellDuration:
        return setNumber(&KeybdCtrl::bell_duration, static_cast<int16_t>(value), INT16_MAX);
      case KBLed:
        return chooseLed(byte);
      case KBLedMode:
        return setLeds(byte);
      case KBKey:
        return chooseKey(byte);
      case KBAutoRepeatMode:
        return setAutoRepeat(byte);
      default:
        return client_.fail(BadValue, mask_);
    }
  }

 private:
  int setNumber(int KeybdCtrl::*field, int value, int most) {
    if (value < kRestoreDefault || value > most) return client_.fail(BadValue, static_cast<uint32_t>(value));
    ctrl_.*field = value == kRestoreDefault ? KeybdCtrl{}.*field : value;
    return Success;
  }

  int chooseLed(uint8_t led) {
    if (led < 1 || led > kLedCount) return client_.fail(BadValue, led);
    leds_ = 1u << (led - 1);
    return mask_ & KBLedMode ? Success : BadMatch;
  }

  int setLeds(uint8_t mode) {
    if (mode > LedModeOn) return client_.fail(BadValue, mode);
    ctrl_.leds = mode == LedModeOn ? ctrl_.leds | leds_ : ctrl_.leds & ~leds_;
    return Success;
  }

  int chooseKey(KeyCode key) {
    if (!inputInfo.keyboard.key.curKeySyms.holds(key)) return client_.fail(BadValue, key);
    key_ = key;
    return mask_ & KBAutoRepeatMode ? Success : BadMatch;
  }

  // The default is off, for the keyboard and for each key.
  int setAutoRepeat(uint8_t mode) {
    if (mode > AutoRepeatModeDefault) return client_.fail(BadValue, mode);
    if (key_) {
      ctrl_.autoRepeats.set(*key_, mode == AutoRepeatModeOn);
    } else {
      ctrl_.autoRepeat = mode == AutoRepeatModeOn;
    }
    return Success;
  }

  ClientRec& client_;
  Mask mask_;
  KeybdCtrl ctrl_ = inputInfo.keyboard.ctrl;
  uint32_t leds_ = ~0u;
  std::optional<KeyCode> key_;
};

}  // namespace

int ProcSetInputFocus(ClientRec& client) {
  const auto request = client.request<wire::SetInputFocus>();
  if (!request) return BadLength;
  return SetInputFocus(client, request->focus, request->revertTo, request->time);
}

int ProcGetInputFocus(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const FocusClassRec& focus = inputInfo.keyboard.focus;
  return WriteReply(client, wire::GetInputFocusReply{.revertTo = focus.revert, .focus = focus.win.id()});
}

int ProcQueryKeymap(ClientRec& client) {
  return WriteReply(client, wire::QueryKeymapReply{.keys = inputInfo.keyboard.key.down.bytes});
}

int ProcChangeKeyboardMapping(ClientRec& client) {
  const auto request = client.listRequest<wire::ChangeKeyboardMapping>();
  const auto keySyms = request ? request.exactly(request->keyCodes * request->keySymsPerKeyCode) : std::nullopt;
  if (!keySyms) return BadLength;
  KeySymsRec& current = inputInfo.keyboard.key.curKeySyms;
  const KeyCode first = request->firstKeyCode;
  const int last = first + request->keyCodes - 1;
  if (!current.holds(first)) return client.fail(BadValue, first);
  if (last > current.maxKeyCode || request->keySymsPerKeyCode == 0) {
    return client.fail(BadValue, request->keySymsPerKeyCode);
  }
  const KeySymsRec changed{
      first, static_cast<KeyCode>(last), request->keySymsPerKeyCode, {keySyms->begin(), keySyms->end()}};
  if (!SetKeySymsMap(current, changed)) return BadAlloc;
  SendMappingNotify(MappingKeyboard, first, request->keyCodes);
  return client.noClientException;
}

int ProcGetKeyboardMapping(ClientRec& client) {
  const auto request = client.request<wire::GetKeyboardMapping>();
  if (!request) return BadLength;
  const KeySymsRec& keySyms = inputInfo.keyboard.key.curKeySyms;
  if (!keySyms.holds(request->firstKeyCode)) return client.fail(BadValue, request->firstKeyCode);
  if (request->firstKeyCode + request->count > keySyms.maxKeyCode + 1) return client.fail(BadValue, request->count);
  const size_t width = keySyms.mapWidth;
  const auto rows =
      std::span(keySyms.map).subspan((request->firstKeyCode - keySyms.minKeyCode) * width, request->count * width);
  return WriteReply(client, wire::ByteReply{.value = static_cast<uint8_t>(width)}, rows);
}

int ProcSetModifierMapping(ClientRec& client) {
  const auto request = client.listRequest<wire::SetModifierMapping>();
  const auto keys = request ? request.exactly(kModifierCount * request->keysPerModifier) : std::nullopt;
  if (!keys) return BadLength;
  KeyClassRec& key = inputInfo.keyboard.key;
  const auto stray =
      std::find_if(keys->rbegin(), keys->rend(), [&](KeyCode code) { return code && !key.curKeySyms.holds(code); });
  if (stray != keys->rend()) return client.fail(BadValue, *stray);

  const ModifierMap map = ModifiersOfKeys(*keys);
  if (ChangesHeldKey(key, map)) return WriteReply(client, wire::ByteReply{.value = MappingBusy});
  key.modifierMap = map;
  key.modifierKeyMap.assign(keys->begin(), keys->end());
  SendMappingNotify(MappingModifier);
  return WriteReply(client, wire::ByteReply{.value = MappingSuccess});
}

int ProcGetModifierMapping(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const std::vector<KeyCode>& keys = inputInfo.keyboard.key.modifierKeyMap;
  return WriteReply(client, wire::ByteReply{.value = static_cast<uint8_t>(keys.size() / kModifierCount)}, keys);
}

int ProcChangeKeyboardControl(ClientRec& client) {
  const auto request = client.listRequest<wire::ChangeKeyboardControl>();
  const auto values = request ? request.exactly(std::popcount(request->mask)) : std::nullopt;
  if (!values) return BadLength;
  ControlChange change(client, request->mask);
  Mask remaining = request->mask;
  for (const uint32_t value : *values) {
    if (const int error = change.apply(ValueList::LowestBit(remaining), value)) return error;
    remaining &= remaining - 1;
  }
  inputInfo.keyboard.ctrl = change.result();
  return Success;
}

int ProcGetKeyboardControl(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const KeybdCtrl& ctrl = inputInfo.keyboard.ctrl;
  return WriteReply(client, wire::GetKeyboardControlReply{.globalAutoRepeat = ctrl.autoRepeat,
                                                          .ledMask = ctrl.leds,
                                                          .keyClickPercent = static_cast<uint8_t>(ctrl.click),
                                                          .bellPercent = static_cast<uint8_t>(ctrl.bell),
                                                          .bellPitch = static_cast<uint16_t>(ctrl.bell_pitch),
                                                          .bellDuration = static_cast<uint16_t>(ctrl.bell_duration),
                                                          .autoRepeats = ctrl.autoRepeats.bytes});
}

int ProcBell(ClientRec& client) {
  const auto request = client.request<wire::RequestHeader>();
  if (!request) return BadLength;
  const int percent = static_cast<int8_t>(request->data);
  if (std::abs(percent) > kFullVolume) return client.fail(BadValue, static_cast<uint32_t>(percent));
  const int base = inputInfo.keyboard.ctrl.bell;
  const int scaled = base * percent / kFullVolume;
  inputInfo.keyboard.BellProc(percent < 0 ? base + scaled : base - scaled + percent);
  return Success;
}

}  // namespace quorix
