// The keyboard layouts: which key, in which shift state, gives which Latin-1 character, and the keys without one.

#ifndef QUORIX_PLATFORM_USER_INPUT_KEYBOARD_LAYOUTS_H
#define QUORIX_PLATFORM_USER_INPUT_KEYBOARD_LAYOUTS_H

#include <cstdint>
#include <optional>

#include "platform/user/desktop.h"

namespace win16 {

struct Key {
  uint8_t virtualKey = 0;
  uint8_t scanCode = 0;
  bool extended = false;
  uint32_t keysym = 0;  // Of a VK_PACKET key.
  friend constexpr bool operator==(Key, Key) = default;
};

constexpr Key kLeftShift{0x10, 0x2A}, kRightShift{0x10, 0x36}, kLeftControl{0x11, 0x1D}, kRightAlt{0x12, 0x38, true};

enum class Level { Plain, Shift, AltGr };

struct Stroke {
  Key key;
  Level level = Level::Plain;
};

struct KeySymbol {
  uint8_t character = 0;  // 0: none.
  bool dead = false;
};

void SelectKeyboardLayout(KeyboardLayout layout);
bool LayoutHasAltGr();

std::optional<Stroke> StrokeOf(KeySymbol symbol);
KeySymbol SymbolOf(uint8_t virtualKey, Level level);
// Whether Caps Lock acts on the key.
bool IsLetterKey(uint8_t virtualKey);
// Function, cursor, keypad and modifier keys, which are the same in every layout.
std::optional<Key> FixedKeyOf(uint32_t keysym);

// An accent over a letter, or over a blank for the accent itself.
struct Composition {
  uint8_t accent, base;
};
std::optional<uint8_t> Compose(Composition parts);
std::optional<Composition> Decompose(uint8_t character);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_INPUT_KEYBOARD_LAYOUTS_H
