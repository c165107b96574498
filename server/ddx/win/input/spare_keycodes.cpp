#include "server/ddx/win/input/spare_keycodes.h"

#include <algorithm>
#include <deque>
#include <span>

#include "server/ddx/win/input/keymap.h"
#include "server/dix/events/devices.h"

namespace quorix {
namespace {

struct Binding {
  KeyCode code;
  KeySym symbol;
};
std::deque<Binding> bindings;  // Least lately typed first.

template <class Map>
auto Row(Map& map, int code) {
  return std::span(map.map).subspan((code - map.minKeyCode) * map.mapWidth, map.mapWidth);
}

// A client reads a row's second keysym while Shift is held, and its second pair while Mode_switch is held, unless
// that pair is empty.
KeyPlace PlaceInRow(std::span<const KeySym> row, int code, int column) {
  KeyPlace place{static_cast<KeyCode>(code)};
  if (row[column ^ 1] != row[column]) place.shift = column % 2 == 1;
  if (row[Keymap::AltGr] != NoSymbol || row[Keymap::ShiftedAltGr] != NoSymbol) place.modeSwitch = column >= 2;
  return place;
}

std::optional<KeyPlace> Find(const KeySymsRec& map, KeySym symbol) {
  const auto columns = static_cast<int>(std::min<size_t>(map.mapWidth, Keymap::kColumns));
  for (int code = map.minKeyCode; code <= map.maxKeyCode; ++code) {
    const auto row = Row(map, code);
    for (int column = 0; column < columns; ++column) {
      if (row[column] == symbol) return PlaceInRow(row, code, column);
    }
  }
  return std::nullopt;
}

bool IsEmpty(std::span<const KeySym> row) { return std::ranges::count(row, NoSymbol) == std::ssize(row); }

// Neither held nor made a modifier, so that binding another keysym to it changes nothing else.
bool IsIdle(const KeyClassRec& key, int code) { return !key.down.test(code) && key.modifierMap[code] == 0; }

// A keycode that no key of the layout sends and that clients have left empty.
bool IsSpare(const KeyClassRec& key, int code) {
  const Keymap& layout = winKeymap();
  return IsEmpty(Row(layout.keySyms, code)) && IsEmpty(Row(key.curKeySyms, code)) && IsIdle(key, code);
}

std::optional<KeyCode> TakeKeycode() {
  const KeyClassRec& key = inputInfo.keyboard.key;
  for (int code = key.curKeySyms.minKeyCode; code <= key.curKeySyms.maxKeyCode; ++code) {
    if (IsSpare(key, code)) return static_cast<KeyCode>(code);
  }
  // A binding that a client has changed since, or made a modifier, is the client's now.
  const auto reusable = std::ranges::find_if(bindings, [&](const Binding& binding) {
    const auto row = Row(key.curKeySyms, binding.code);
    return IsIdle(key, binding.code) && row[0] == binding.symbol && row[1] == binding.symbol && IsEmpty(row.subspan(2));
  });
  if (reusable == bindings.end()) return std::nullopt;
  const KeyCode code = reusable->code;
  bindings.erase(reusable);
  return code;
}

// A binding is the last to make way for a new one, so that a client still reading the keysym from it is unlikely to
// read the next one.
void Refresh(KeyCode code, KeySym symbol) {
  std::erase_if(bindings, [&](const Binding& binding) { return binding.code == code; });
  bindings.push_back({code, symbol});
}

}  // namespace

std::optional<KeyPlace> winPlaceKeysym(KeySym symbol) {
  KeySymsRec& map = inputInfo.keyboard.key.curKeySyms;
  if (const auto place = Find(map, symbol)) {
    const bool bound = std::ranges::any_of(
        bindings, [&](const Binding& binding) { return binding.code == place->code && binding.symbol == symbol; });
    if (bound) Refresh(place->code, symbol);
    return place;
  }
  const auto code = TakeKeycode();
  if (!code) return std::nullopt;
  // The same keysym with Shift as without, so that the state of Shift does not matter to it.
  const auto row = Row(map, *code);
  std::ranges::fill(row, NoSymbol);
  row[0] = row[1] = symbol;
  Refresh(*code, symbol);
  SendMappingNotify(MappingKeyboard, *code, 1);
  return KeyPlace{*code};
}

void winResetSpareKeycodes() { bindings.clear(); }

}  // namespace quorix
