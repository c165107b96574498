// The X keyboard map, built from the Windows layout. A key's keycode is its virtual-key code; keysyms that no key
// gives take the lowest free codes.

#ifndef QUORIX_SERVER_DDX_WIN_INPUT_KEYMAP_H
#define QUORIX_SERVER_DDX_WIN_INPUT_KEYMAP_H

#include <array>

#include "server/dix/events/devices.h"

namespace quorix {

struct Keymap {
  enum Column { Plain, Shifted, AltGr, ShiftedAltGr, kColumns };
  // A key's flags: bit n says that it types a character in column n.
  static constexpr uint8_t kFixedKey = 0x10;

  KeySymsRec keySyms;
  ModifierMap modifiers{};
  std::array<uint8_t, 256> flags{};      // By keycode.
  std::array<KeyCode, 256> keyOfChar{};  // By Latin-1 character; 0 for none.
  // Windows gives these the virtual key of their twin.
  KeyCode shiftR = 0, controlR = 0, altR = 0, modeSwitch = 0, keypadEnter = 0;

  // NoSymbol outside the keycodes' range.
  KeySym at(int key, Column column) const {
    return keySyms.holds(key) ? keySyms.map[(key - keySyms.minKeyCode) * kColumns + column] : NoSymbol;
  }
};

// Built at the first call, and kept for the whole run.
const Keymap& winKeymap();

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_INPUT_KEYMAP_H
