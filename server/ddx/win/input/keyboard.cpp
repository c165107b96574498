#include "server/ddx/win/input/keyboard.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "platform/user/user.h"
#include "server/ddx/win/input/keymap.h"
#include "server/ddx/win/input/spare_keycodes.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/active_grabs.h"
#include "server/dix/events/input.h"
#include "server/dix/window_manager_hooks.h"
#include "server/os/log.h"

namespace quorix {
namespace {

using namespace win16;

constexpr uint8_t kRightShiftScanCode = 0x36;
constexpr int kPointerButtons = 3;

struct Keystroke {
  KeyCode key;
  LPARAM data;

  bool extended() const { return HIWORD(data) & KF_EXTENDED; }
  uint8_t scanCode() const { return static_cast<uint8_t>(HIWORD(data)); }
  bool samePlaceAs(LPARAM other) const {
    return ((HIWORD(data) ^ HIWORD(other)) & ~(KF_ALTDOWN | KF_REPEAT | KF_UP)) == 0;
  }
};

// A dead key is waiting for the key that completes it.
struct Composition {
  LPARAM deadKey;
  std::optional<Keystroke> heldBack;  // It is sent once WM_CHAR has told what it typed.
};

std::array<KeyCode, 256> heldByKey;  // For each keycode that is down in X, the virtual key that holds it.
std::optional<Composition> composition;

// Keys that the layout lacks, by the keysym that the viewer named them with.
struct HeldPacket {
  KeySym symbol;
  KeyCode code;
};
std::vector<HeldPacket> heldPackets;

bool IsHeld(KeyCode code) { return heldByKey[code] != 0; }
bool ShiftIsHeld() { return IsHeld(VK_SHIFT) || IsHeld(winKeymap().shiftR); }
bool AltGrIsHeld() { return IsHeld(winKeymap().modeSwitch); }
bool IsPhysicallyDown(int key) { return GetAsyncKeyState(key) < 0; }
bool IsFixedKey(KeyCode key) { return winKeymap().flags[key] & Keymap::kFixedKey; }

void winEnqueueKey(bool press, KeyCode code) {
  if (code) ProcessInputEvent({.type = press ? KeyPress : KeyRelease, .detail = code, .time = GetMessageTime()});
}

void Press(KeyCode code, KeyCode key) {
  heldByKey[code] = key;
  winEnqueueKey(true, code);
}

void Release(std::initializer_list<KeyCode> codes) {
  for (const KeyCode code : codes) {
    if (std::exchange(heldByKey[code], 0)) winEnqueueKey(false, code);
  }
}

// Which of a virtual key's twins this is. 0 for the Control press that Windows makes up for AltGr.
KeyCode KeycodeOfPress(Keystroke stroke) {
  const Keymap& map = winKeymap();
  switch (stroke.key) {
    case VK_SHIFT:
      return stroke.scanCode() == kRightShiftScanCode ? map.shiftR : stroke.key;
    case VK_CONTROL:
      if (stroke.extended()) return map.controlR;
      return IsPhysicallyDown(VK_MENU) ? 0 : stroke.key;
    case VK_MENU:
      if (!stroke.extended()) return stroke.key;
      return IsPhysicallyDown(VK_CONTROL) ? map.modeSwitch : map.altR;
    case VK_RETURN:
      return stroke.extended() ? map.keypadEnter : stroke.key;
    default:
      return stroke.key;
  }
}

void TranslatePress(Keystroke stroke) {
  // X sees Caps Lock held for as long as it is on.
  if (stroke.key == VK_CAPITAL) return winEnqueueKey(GetKeyState(VK_CAPITAL) & 1, VK_CAPITAL);
  if (const KeyCode code = KeycodeOfPress(stroke)) Press(code, stroke.key);
}

// Windows does not always tell the twins apart at the release, so what is held counts for more than what it says.
void TranslateRelease(Keystroke stroke) {
  const Keymap& map = winKeymap();
  if (stroke.key == VK_SHIFT) return Release({VK_SHIFT, map.shiftR});
  const KeyCode named = stroke.key == VK_CONTROL && !stroke.extended() ? stroke.key : KeycodeOfPress(stroke);
  if (IsHeld(named)) return Release({named});
  if (stroke.key == VK_CONTROL) Release({VK_CONTROL, map.controlR});
  if (stroke.key == VK_MENU) Release({VK_MENU, map.modeSwitch, map.altR});
}

bool TypesInPresentState(KeyCode key) {
  const auto types = [key](Keymap::Column column) { return (winKeymap().flags[key] >> column & 1) != 0; };
  if (IsFixedKey(key) || types(ShiftIsHeld() ? Keymap::Shifted : Keymap::Plain)) return true;
  return AltGrIsHeld() && (types(Keymap::AltGr) || (ShiftIsHeld() && types(Keymap::ShiftedAltGr)));
}

// Under a window manager that is a client, the keys it has grabbed, and any key while it holds the keyboard, stay
// its own: letting Windows have them would take Alt away from them first.
bool IsForRemoteWM(KeyCode key) {
  if (LocalWMRunning || !RemoteWMClient) return false;
  const std::optional<GrabRec>& grab = inputInfo.keyboard.grab;
  if (grab) return grab->clientIndex() == RemoteWMClient->index;
  return KeyPressIsGrabbedBy(*RemoteWMClient, key);
}

bool winIsWindowsSysKey(unsigned message, WPARAM key) {
  return message == WM_SYSKEYDOWN &&
         std::ranges::count(std::array{VK_F4, VK_F6, VK_TAB, VK_ESCAPE, VK_SNAPSHOT, VK_SPACE}, key) &&
         !IsForRemoteWM(static_cast<KeyCode>(key));
}

void winReleaseModifiers() {
  const Keymap& map = winKeymap();
  Release({VK_MENU, map.altR, VK_CONTROL, map.controlR, VK_SHIFT, map.shiftR});
}

bool IsOnAltGrLevel(KeySym character, KeyCode code) {
  return character == winKeymap().at(code, Keymap::AltGr) || character == winKeymap().at(code, Keymap::ShiftedAltGr);
}

bool winCharToKey(uint8_t character, KeyCode key) {
  const Keymap& map = winKeymap();
  if (!map.flags[key]) return false;
  const bool control = (character & 0x7F) < ' ';
  return control || character == map.at(key, Keymap::Plain) || character == map.at(key, Keymap::Shifted) ||
         (AltGrIsHeld() && IsOnAltGrLevel(character, key));
}

void winTypeChar(uint8_t character) {
  const Keymap& map = winKeymap();
  const KeyCode code = map.keyOfChar[character];
  const bool needsAltGr = IsOnAltGrLevel(character, code) && !AltGrIsHeld();
  if (needsAltGr) winEnqueueKey(true, map.modeSwitch);
  winEnqueueKey(true, code);
  winEnqueueKey(false, code);
  if (needsAltGr) winEnqueueKey(false, map.modeSwitch);
}

// The Shift and Mode_switch keycodes to press or lift around a key, so that a client reads what the place holds.
std::vector<KeyCode> ModifiersToFlip(const KeyPlace& place) {
  const Keymap& map = winKeymap();
  std::vector<KeyCode> flips;
  if (place.shift == !ShiftIsHeld()) {
    if (*place.shift) flips.push_back(VK_SHIFT);
    for (const KeyCode shift : {KeyCode{VK_SHIFT}, map.shiftR}) {
      if (!*place.shift && IsHeld(shift)) flips.push_back(shift);
    }
  }
  if (place.modeSwitch == !AltGrIsHeld()) flips.push_back(map.modeSwitch);
  return flips;
}

// Presses what is up and lifts what is down.
void Flip(std::span<const KeyCode> codes) {
  const KeyCode modeSwitch = winKeymap().modeSwitch;
  for (const KeyCode code : codes) {
    if (IsHeld(code)) {
      Release({code});
    } else {
      Press(code, code == modeSwitch ? VK_MENU : VK_SHIFT);
    }
  }
}

void PressPacket(KeySym symbol) {
  const auto place = winPlaceKeysym(symbol);
  if (!place) return ErrorF("No keycode is free for keysym 0x%x: every spare one is held down\n", symbol);
  std::vector<KeyCode> flips = ModifiersToFlip(*place);
  Flip(flips);
  Press(place->code, VK_PACKET);
  std::ranges::reverse(flips);
  Flip(flips);
  std::erase_if(heldPackets, [&](const HeldPacket& held) { return held.symbol == symbol || !IsHeld(held.code); });
  heldPackets.push_back({symbol, place->code});
}

void ReleasePacket(KeySym symbol) {
  const auto held = std::ranges::find(heldPackets, symbol, &HeldPacket::symbol);
  if (held == heldPackets.end()) return;
  Release({held->code});
  heldPackets.erase(held);
}

void winBell(int) { MessageBeep(0); }

}  // namespace

void InitInput() {
  winResetSpareKeycodes();
  InitPointerDeviceStruct(kPointerButtons);
  InitKeyboardDeviceStruct(winKeymap().keySyms, winKeymap().modifiers, winBell);
}

void winOnKeyDown(HWND hwnd, unsigned message, WPARAM key, LPARAM lParam) {
  if (key == VK_PACKET) return PressPacket(KeysymOfKeyData(lParam));
  const Keystroke stroke{static_cast<KeyCode>(key), lParam};
  const bool forWindowsToo = winIsWindowsSysKey(message, key);
  if (forWindowsToo) {
    winReleaseModifiers();
    DefWindowProc(hwnd, message, key, lParam);
  }
  if (composition) composition->heldBack = IsFixedKey(stroke.key) ? std::nullopt : std::optional(stroke);
  if (composition ? IsFixedKey(stroke.key) : TypesInPresentState(stroke.key)) TranslatePress(stroke);
  // Its release goes to whatever Windows has just switched to.
  if (forWindowsToo) TranslateRelease(stroke);
}

void winOnKeyUp(WPARAM key, LPARAM lParam) {
  // A dead key still waits after it, as it does in Windows.
  if (key == VK_PACKET) return ReleasePacket(KeysymOfKeyData(lParam));
  const Keystroke stroke{static_cast<KeyCode>(key), lParam};
  TranslateRelease(stroke);
  if (composition && !IsFixedKey(stroke.key) && !stroke.samePlaceAs(composition->deadKey)) composition.reset();
}

void winOnDeadChar(LPARAM lParam) { composition = Composition{.deadKey = lParam}; }

void winOnChar(WPARAM character) {
  if (!composition || !composition->heldBack) return;
  if (winCharToKey(static_cast<uint8_t>(character), composition->heldBack->key)) {
    TranslatePress(*composition->heldBack);
  } else {
    winTypeChar(static_cast<uint8_t>(character));
  }
}

void winReleaseAllKeys() {
  for (size_t code = 0; code < heldByKey.size(); ++code) Release({static_cast<KeyCode>(code)});
  heldPackets.clear();
  composition.reset();
}

void winReleaseLiftedKeys() {
  for (size_t code = 0; code < heldByKey.size(); ++code) {
    if (heldByKey[code] && !IsPhysicallyDown(heldByKey[code])) Release({static_cast<KeyCode>(code)});
  }
}

}  // namespace quorix
