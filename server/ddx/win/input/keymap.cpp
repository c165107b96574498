/*
 * Asks Windows once which key types each Latin-1 character, and turns the answers into an X
 * keyboard map. One Keymap passes through the steps of winUpdateKeymap: keys with set keysyms,
 * then the layout's characters, then whatever is still missing. A keycode counts as free while its
 * row is empty, so the layout must be filled in before winAddExtraKeysyms hands out free codes.
 * The modifiers come last because they need those codes.
 */
#include "server/ddx/win/input/keymap.h"

#include <algorithm>

#include "platform/user/input.h"

namespace quorix {
namespace {

using namespace win16;

// VkKeyScan answers 0xFFFF for a character that no key types; the low byte of that, 255, lies just
// outside this range.
constexpr KeyCode kMinKeyCode = 8, kMaxKeyCode = 254;

constexpr KeySym XK_Shift_R = 0xFFE2, XK_Control_R = 0xFFE4, XK_Meta_L = 0xFFE7, XK_Meta_R = 0xFFE8;
constexpr KeySym XK_Alt_R = 0xFFEA, XK_Mode_switch = 0xFF7E, XK_KP_Enter = 0xFF8D;

// `count` keys in a row give as many keysyms in a row.
constexpr struct {
  WPARAM key;
  KeySym keySym;
  int count = 1;
} winKeyTable[] = {
    {VK_BACK, 0xFF08},     {VK_TAB, 0xFF09},    {VK_CLEAR, 0xFF0B},     {VK_RETURN, 0xFF0D},   {VK_SHIFT, 0xFFE1},
    {VK_CONTROL, 0xFFE3},  {VK_MENU, 0xFFE9},   {VK_PAUSE, 0xFF13},     {VK_CAPITAL, 0xFFE5},  {VK_ESCAPE, 0xFF1B},
    {VK_PRIOR, 0xFF55},    {VK_NEXT, 0xFF56},   {VK_END, 0xFF57},       {VK_HOME, 0xFF50},     {VK_LEFT, 0xFF51},
    {VK_UP, 0xFF52},       {VK_RIGHT, 0xFF53},  {VK_DOWN, 0xFF54},      {VK_SELECT, 0xFF60},   {VK_EXECUTE, 0xFF62},
    {VK_SNAPSHOT, 0xFF61}, {VK_INSERT, 0xFF63}, {VK_DELETE, 0xFFFF},    {VK_HELP, 0xFF6A},     {VK_NUMPAD0, 0xFFB0, 10},
    {VK_MULTIPLY, 0xFFAA}, {VK_ADD, 0xFFAB},    {VK_SEPARATOR, 0xFFAC}, {VK_SUBTRACT, 0xFFAD}, {VK_DECIMAL, 0xFFAE},
    {VK_DIVIDE, 0xFFAF},   {VK_F1, 0xFFBE, 24}, {VK_NUMLOCK, 0xFF7F},   {VK_SCROLL, 0xFF14},
};

struct CharRange {
  int first, last;
};
constexpr CharRange kPrintable[] = {{32, 127}, {160, 255}};
// This table, kSmallOnly, and kCapitals with the characters 32 above it cover kPrintable exactly
// once.
constexpr CharRange kSymbols[] = {{32, 64}, {91, 96}, {123, 127}, {160, 191}};
// The signs at 215 and 247, multiplication and division, are 32 apart as well and are treated as a
// pair of letters.
constexpr CharRange kCapitals[] = {{65, 90}, {192, 222}};
constexpr CharRange kSmallOnly[] = {{223, 223}, {255, 255}};
constexpr int kCapitalToSmall = 'a' - 'A';

template <class Visitor>
void ForEachChar(std::span<const CharRange> ranges, Visitor visit) {
  for (const CharRange range : ranges) {
    // The counter is an int because a byte would wrap from 255 to 0 and never pass the end of the
    // last range.
    for (int character = range.first; character <= range.last; ++character) visit(character);
  }
}

std::span<KeySym> Row(Keymap& map, int key) {
  return std::span(map.keySyms.map).subspan((key - kMinKeyCode) * Keymap::kColumns, Keymap::kColumns);
}

// 0 when the map is full.
KeyCode winAllocKeycode(Keymap& map, KeySym plain, KeySym shifted = NoSymbol) {
  for (int key = kMinKeyCode; key <= kMaxKeyCode; ++key) {
    const std::span<KeySym> row = Row(map, key);
    if (std::ranges::count(row, NoSymbol) != Keymap::kColumns) continue;
    row[Keymap::Plain] = plain;
    row[Keymap::Shifted] = shifted;
    return static_cast<KeyCode>(key);
  }
  return 0;
}

void AddFixedKeys(Keymap& map) {
  for (const auto& keys : winKeyTable) {
    for (int i = 0; i < keys.count; ++i) {
      map.flags[keys.key + i] |= Keymap::kFixedKey;
      Row(map, keys.key + i)[Keymap::Plain] = keys.keySym + i;
    }
  }
}

void AddLayoutCharacter(Keymap& map, int character) {
  // What VkKeyScan answers for each column: Shift is 1, and AltGr is Control and Alt together.
  constexpr std::array<int, Keymap::kColumns> kShiftStates = {0, 1, 6, 7};
  const uint16_t scan = VkKeyScan(static_cast<uint8_t>(character));
  const auto key = static_cast<KeyCode>(scan);
  if (!map.keySyms.holds(key)) return;
  // Noted even if the shift state has no column below, so winAddExtraKeysyms gives such a
  // character no keycode of its own.
  map.keyOfChar[character] = key;
  // On a German layout '@' gives 0x0651: key 0x51, state 6, so column 2 (AltGr) and flag bit 4.
  const auto column = std::ranges::find(kShiftStates, scan >> 8) - kShiftStates.begin();
  if (column == Keymap::kColumns) return;
  Row(map, key)[column] = static_cast<KeySym>(character);
  map.flags[key] |= static_cast<uint8_t>(1 << column);
  // Space is typed with Shift too, though VkKeyScan names only the unshifted state.
  if (character == ' ') map.flags[key] |= 1 << Keymap::Shifted;
}

void winAddExtraKeysyms(Keymap& map) {
  // These take their codes before the characters do, so that a nearly full map runs out of
  // characters first.
  map.shiftR = winAllocKeycode(map, XK_Shift_R);
  map.controlR = winAllocKeycode(map, XK_Control_R);
  winAllocKeycode(map, XK_Meta_L);
  winAllocKeycode(map, XK_Meta_R);
  map.altR = winAllocKeycode(map, XK_Alt_R);
  map.modeSwitch = winAllocKeycode(map, XK_Mode_switch);
  map.keypadEnter = winAllocKeycode(map, XK_KP_Enter);

  const auto addSingle = [&](int character) {
    if (!map.keyOfChar[character]) map.keyOfChar[character] = winAllocKeycode(map, character);
  };
  ForEachChar(kSymbols, addSingle);
  ForEachChar(kCapitals, [&](int capital) {
    KeyCode &upper = map.keyOfChar[capital], &lower = map.keyOfChar[capital + kCapitalToSmall];
    if (upper && lower) return;
    // The new row holds both cases, but only a missing one is pointed at it. If the layout types
    // 233 (small e acute) and not 201, the capital gets the new key and the small letter stays on
    // the layout's.
    const KeyCode key = winAllocKeycode(map, capital + kCapitalToSmall, capital);
    if (!upper) upper = key;
    if (!lower) lower = key;
  });
  ForEachChar(kSmallOnly, addSingle);
}

Keymap winUpdateKeymap() {
  Keymap map{.keySyms = {kMinKeyCode, kMaxKeyCode, Keymap::kColumns}};
  // 247 keycodes of 4 columns make 988 entries, all zero at first, which is NoSymbol.
  map.keySyms.map.resize((kMaxKeyCode + 1 - kMinKeyCode) * Keymap::kColumns);
  AddFixedKeys(map);
  ForEachChar(kPrintable, [&](int character) { AddLayoutCharacter(map, character); });
  winAddExtraKeysyms(map);

  map.modifiers[VK_SHIFT] = map.modifiers[map.shiftR] = ShiftMask;
  map.modifiers[VK_CAPITAL] = LockMask;
  map.modifiers[VK_CONTROL] = map.modifiers[map.controlR] = ControlMask;
  map.modifiers[VK_MENU] = map.modifiers[map.altR] = Mod1Mask;
  map.modifiers[map.modeSwitch] = Mod2Mask;
  return map;
}

}  // namespace

const Keymap& winKeymap() {
  static const Keymap map = winUpdateKeymap();
  return map;
}

}  // namespace quorix
