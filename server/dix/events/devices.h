// The core keyboard and the core pointer: their maps, their state and their grabs. The display layer describes both
// at the start of a generation and then feeds them events.

#ifndef QUORIX_SERVER_DIX_EVENTS_DEVICES_H
#define QUORIX_SERVER_DIX_EVENTS_DEVICES_H

#include <array>
#include <optional>
#include <vector>

#include "include/time_stamp.h"
#include "include/wire/events.h"
#include "server/dix/events/grab.h"

namespace quorix {

// One bit for each keycode or button, laid out as on the wire.
struct KeyBits {
  std::array<uint8_t, 32> bytes{};

  bool test(uint8_t code) const { return bytes[code / 8] >> (code % 8) & 1; }
  void set(uint8_t code, bool on) {
    const int bit = 1 << (code % 8);
    bytes[code / 8] = static_cast<uint8_t>(on ? bytes[code / 8] | bit : bytes[code / 8] & ~bit);
  }
  bool any() const { return bytes != KeyBits{}.bytes; }
};

struct KeySymsRec {
  KeyCode minKeyCode = 0, maxKeyCode = 0;
  size_t mapWidth = 0;
  std::vector<KeySym> map;  // A row of mapWidth keysyms for each keycode.

  bool holds(int key) const { return key >= minKeyCode && key <= maxKeyCode; }
};

inline constexpr int kModifierCount = 8;

// For each keycode, the modifier bits that it sets.
using ModifierMap = std::array<uint8_t, 256>;

struct KeyClassRec {
  KeyBits down;
  KeySymsRec curKeySyms;
  ModifierMap modifierMap{};
  std::vector<KeyCode> modifierKeyMap;  // A row for each modifier, padded with zeros.
  std::array<int, kModifierCount> modifierKeyCount{};
  uint16_t state = 0;
};

struct ButtonClassRec {
  uint8_t numButtons = 0;
  KeyBits down;                    // By physical button.
  std::array<uint8_t, 256> map{};  // From physical to logical button; 0 disables one.
  uint16_t state = 0;
};

// Where keys go: nowhere, to the window under the pointer, or to one window and its inferiors.
struct Focus {
  WindowRec* window = nullptr;
  bool pointerRoot = false;

  bool none() const { return !window && !pointerRoot; }
  XID id() const {
    if (window) return window->id;
    return pointerRoot ? PointerRoot : None;
  }
  friend bool operator==(Focus, Focus) = default;
};

struct FocusClassRec {
  Focus win{.pointerRoot = true};
  uint8_t revert = RevertToNone;
  TimeStamp time;
};

// As the value of a keyboard or pointer control.
inline constexpr int kRestoreDefault = -1;

// Clients may set and read the controls, but Windows' own settings rule the hardware.
struct KeybdCtrl {
  int click = 0, bell = 50, bell_pitch = 400, bell_duration = 100;
  bool autoRepeat = false;
  KeyBits autoRepeats;
  uint32_t leds = 0;
};

struct PtrCtrl {
  int num = 2, den = 1, threshold = 20;
};

enum class SyncState { NotGrabbed, Thawed, FreezeNextEvent, FreezeBothNextEvent, FrozenNoEvent, FrozenWithEvent };

struct DeviceIntRec {
  std::optional<GrabRec> grab;
  TimeStamp grabTime;
  bool fromPassiveGrab = false;  // The implicit grab of a button press counts too.

  struct {
    SyncState state = SyncState::NotGrabbed;
    bool byOther = false;       // The other device's grab freezes this one.
    wire::DeviceEvent event{};  // What froze it, in FrozenWithEvent.
  } sync;

  bool frozenByOwnGrab() const { return sync.state >= SyncState::FrozenNoEvent; }
  bool frozen() const { return sync.byOther || frozenByOwnGrab(); }
  bool grabbedBy(int clientIndex) const { return grab && grab->clientIndex() == clientIndex; }
};

struct KeyboardDevice : DeviceIntRec {
  KeyClassRec key;
  FocusClassRec focus;
  KeybdCtrl ctrl;
  KeyCode activatingKey = 0;  // Its release ends a passive grab.
  void (*BellProc)(int volume) = nullptr;
};

struct PointerDevice : DeviceIntRec {
  ButtonClassRec button;
  PtrCtrl ctrl;
  WindowRec* motionHintWindow = nullptr;  // Has been sent a motion hint that no client has followed up yet.
  XID pressedChild = None;                // The child that the last button press was reported with.
};

struct InputInfo {
  KeyboardDevice keyboard;
  PointerDevice pointer;
};
extern InputInfo inputInfo;

inline bool IsKeyboard(const DeviceIntRec& device) { return &device == &inputInfo.keyboard; }
inline DeviceIntRec& OtherDevice(const DeviceIntRec& device) {
  if (IsKeyboard(device)) return inputInfo.pointer;
  return inputInfo.keyboard;
}

// The modifiers and buttons in effect.
inline uint16_t InputState() { return inputInfo.keyboard.key.state | inputInfo.pointer.button.state; }

// The start of a generation, before the screen exists.
void InitEvents();

// Both are called from the display layer's InitInput.
void InitPointerDeviceStruct(int numButtons);
void InitKeyboardDeviceStruct(const KeySymsRec& keySyms, const ModifierMap& modifierMap, void (*bell)(int volume));

// False unless both devices have been described.
bool InitAndStartDevices();

// The end of a generation, while the screen still exists. Safe to repeat.
void CloseDownDevices();

// Replaces the rows of `source`, widening the map when it is wider. False when the map would pass 64 KB.
bool SetKeySymsMap(KeySymsRec& destination, const KeySymsRec& source);

void SendMappingNotify(uint8_t request, KeyCode firstKeyCode = 0, uint8_t count = 0);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EVENTS_DEVICES_H
