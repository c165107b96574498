// Keysyms that no key of the layout gives, such as a viewer's letters of other languages. Each is bound when it is
// first typed to a keycode that nothing uses, and clients hear of it by MappingNotify. When none is left, the one of
// these bindings that was typed least lately, and is neither held nor made a modifier, makes way.

#ifndef QUORIX_SERVER_DDX_WIN_INPUT_SPARE_KEYCODES_H
#define QUORIX_SERVER_DDX_WIN_INPUT_SPARE_KEYCODES_H

#include <optional>

#include "include/basics.h"

namespace quorix {

struct KeyPlace {
  KeyCode code;
  // The states of Shift and of Mode_switch in which a client reads the keysym there. None where either will do.
  std::optional<bool> shift, modeSwitch;
};

// Where clients find the keysym in the keyboard map now, after binding it if need be. None when every keycode that
// could take it is held down.
std::optional<KeyPlace> winPlaceKeysym(KeySym symbol);

// The map starts afresh with each server generation.
void winResetSpareKeycodes();

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_INPUT_SPARE_KEYCODES_H
