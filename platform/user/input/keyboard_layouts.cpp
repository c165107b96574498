/*
 * Maps between characters, virtual keys and scan codes for a US and a German layout. StrokeOf goes
 * from a character to a key and SymbolOf back, both through the table that `layout` points to, so
 * SelectKeyboardLayout changes the answers of both at once. Keys that are the same in both layouts
 * are found by keysym in FixedKeyOf. Compose and Decompose join and split accented letters;
 * Decompose heeds the layout's dead accents, Compose does not.
 */
#include "platform/user/input/keyboard_layouts.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/user/input.h"

namespace win16 {
namespace {

// One printing key. A level that the initializer leaves out is 0, which means that the key types
// nothing there.
struct CharacterKey {
  uint8_t virtualKey;
  uint8_t scanCode;
  std::array<uint8_t, 3> characters;  // By Level.
};

constexpr CharacterKey kUsKeys[] = {
    {'1', 0x02, {'1', '!'}},  {'2', 0x03, {'2', '@'}},   {'3', 0x04, {'3', '#'}},  {'4', 0x05, {'4', '$'}},
    {'5', 0x06, {'5', '%'}},  {'6', 0x07, {'6', '^'}},   {'7', 0x08, {'7', '&'}},  {'8', 0x09, {'8', '*'}},
    {'9', 0x0A, {'9', '('}},  {'0', 0x0B, {'0', ')'}},   {'Q', 0x10, {'q', 'Q'}},  {'W', 0x11, {'w', 'W'}},
    {'E', 0x12, {'e', 'E'}},  {'R', 0x13, {'r', 'R'}},   {'T', 0x14, {'t', 'T'}},  {'Y', 0x15, {'y', 'Y'}},
    {'U', 0x16, {'u', 'U'}},  {'I', 0x17, {'i', 'I'}},   {'O', 0x18, {'o', 'O'}},  {'P', 0x19, {'p', 'P'}},
    {'A', 0x1E, {'a', 'A'}},  {'S', 0x1F, {'s', 'S'}},   {'D', 0x20, {'d', 'D'}},  {'F', 0x21, {'f', 'F'}},
    {'G', 0x22, {'g', 'G'}},  {'H', 0x23, {'h', 'H'}},   {'J', 0x24, {'j', 'J'}},  {'K', 0x25, {'k', 'K'}},
    {'L', 0x26, {'l', 'L'}},  {'Z', 0x2C, {'z', 'Z'}},   {'X', 0x2D, {'x', 'X'}},  {'C', 0x2E, {'c', 'C'}},
    {'V', 0x2F, {'v', 'V'}},  {'B', 0x30, {'b', 'B'}},   {'N', 0x31, {'n', 'N'}},  {'M', 0x32, {'m', 'M'}},
    {0xBD, 0x0C, {'-', '_'}}, {0xBB, 0x0D, {'=', '+'}},  {0xDB, 0x1A, {'[', '{'}}, {0xDD, 0x1B, {']', '}'}},
    {0xBA, 0x27, {';', ':'}}, {0xDE, 0x28, {'\'', '"'}}, {0xC0, 0x29, {'`', '~'}}, {0xDC, 0x2B, {'\\', '|'}},
    {0xBC, 0x33, {',', '<'}}, {0xBE, 0x34, {'.', '>'}},  {0xBF, 0x35, {'/', '?'}}, {' ', 0x39, {' ', ' '}},
};

// Virtual keys follow the letter, not the place: Z has scan code 0x15 here, where the US table has
// Y. Characters beyond ASCII are given by their Latin-1 codes.
constexpr CharacterKey kGermanKeys[] = {
    {'1', 0x02, {'1', '!'}},         {'2', 0x03, {'2', '"', 0xB2}}, {'3', 0x04, {'3', 0xA7, 0xB3}},
    {'4', 0x05, {'4', '$'}},         {'5', 0x06, {'5', '%'}},       {'6', 0x07, {'6', '&'}},
    {'7', 0x08, {'7', '/', '{'}},    {'8', 0x09, {'8', '(', '['}},  {'9', 0x0A, {'9', ')', ']'}},
    {'0', 0x0B, {'0', '=', '}'}},    {'Q', 0x10, {'q', 'Q', '@'}},  {'W', 0x11, {'w', 'W'}},
    {'E', 0x12, {'e', 'E'}},         {'R', 0x13, {'r', 'R'}},       {'T', 0x14, {'t', 'T'}},
    {'Z', 0x15, {'z', 'Z'}},         {'U', 0x16, {'u', 'U'}},       {'I', 0x17, {'i', 'I'}},
    {'O', 0x18, {'o', 'O'}},         {'P', 0x19, {'p', 'P'}},       {'A', 0x1E, {'a', 'A'}},
    {'S', 0x1F, {'s', 'S'}},         {'D', 0x20, {'d', 'D'}},       {'F', 0x21, {'f', 'F'}},
    {'G', 0x22, {'g', 'G'}},         {'H', 0x23, {'h', 'H'}},       {'J', 0x24, {'j', 'J'}},
    {'K', 0x25, {'k', 'K'}},         {'L', 0x26, {'l', 'L'}},       {'Y', 0x2C, {'y', 'Y'}},
    {'X', 0x2D, {'x', 'X'}},         {'C', 0x2E, {'c', 'C'}},       {'V', 0x2F, {'v', 'V'}},
    {'B', 0x30, {'b', 'B'}},         {'N', 0x31, {'n', 'N'}},       {'M', 0x32, {'m', 'M', 0xB5}},
    {0xDB, 0x0C, {0xDF, '?', '\\'}}, {0xDD, 0x0D, {0xB4, '`'}},     {0xBA, 0x1A, {0xFC, 0xDC}},
    {0xBB, 0x1B, {'+', '*', '~'}},   {0xC0, 0x27, {0xF6, 0xD6}},    {0xDE, 0x28, {0xE4, 0xC4}},
    {0xDC, 0x29, {'^', 0xB0}},       {0xBF, 0x2B, {'#', '\''}},     {0xBC, 0x33, {',', ';'}},
    {0xBE, 0x34, {'.', ':'}},        {0xBD, 0x35, {'-', '_'}},      {0xE2, 0x56, {'<', '>', '|'}},
    {' ', 0x39, {' ', ' '}},
};

struct Layout {
  std::span<const CharacterKey> keys;
  std::string_view deadAccents;
  bool hasAltGr;
};
constexpr Layout kUsLayout{kUsKeys, "", false};
constexpr Layout kGermanLayout{kGermanKeys, "^`\xB4", true};

// Never null, so the lookups use it unchecked. It is the US layout until another is selected.
const Layout* layout = &kUsLayout;

struct FixedKey {
  uint32_t keysym;
  Key key;
};
// The first match by keysym wins, so a keysym should stand here once, though several may share a
// key. The third value marks an extended key: 0xFF50 and 0xFF95 both give VK_HOME with scan code
// 0x47, and only the first is extended.
constexpr FixedKey kFixedKeys[] = {
    {0xFE20, {VK_TAB, 0x0F}},  // What Shift makes of Tab.
    {0xFF08, {VK_BACK, 0x0E}},
    {0xFF09, {VK_TAB, 0x0F}},
    {0xFF0B, {VK_CLEAR, 0x4C}},
    {0xFF0D, {VK_RETURN, 0x1C}},
    {0xFF13, {VK_PAUSE, 0x45}},
    {0xFF14, {VK_SCROLL, 0x46}},
    {0xFF1B, {VK_ESCAPE, 0x01}},
    {0xFF50, {VK_HOME, 0x47, true}},
    {0xFF51, {VK_LEFT, 0x4B, true}},
    {0xFF52, {VK_UP, 0x48, true}},
    {0xFF53, {VK_RIGHT, 0x4D, true}},
    {0xFF54, {VK_DOWN, 0x50, true}},
    {0xFF55, {VK_PRIOR, 0x49, true}},
    {0xFF56, {VK_NEXT, 0x51, true}},
    {0xFF57, {VK_END, 0x4F, true}},
    {0xFF60, {VK_SELECT, 0}},
    {0xFF61, {VK_SNAPSHOT, 0x37, true}},
    {0xFF62, {VK_EXECUTE, 0}},
    {0xFF63, {VK_INSERT, 0x52, true}},
    {0xFF6A, {VK_HELP, 0x63}},
    {0xFF7F, {VK_NUMLOCK, 0x45, true}},
    {0xFFFF, {VK_DELETE, 0x53, true}},
    // The keypad, its digits aside.
    {0xFF8D, {VK_RETURN, 0x1C, true}},
    {0xFF95, {VK_HOME, 0x47}},
    {0xFF96, {VK_LEFT, 0x4B}},
    {0xFF97, {VK_UP, 0x48}},
    {0xFF98, {VK_RIGHT, 0x4D}},
    {0xFF99, {VK_DOWN, 0x50}},
    {0xFF9A, {VK_PRIOR, 0x49}},
    {0xFF9B, {VK_NEXT, 0x51}},
    {0xFF9C, {VK_END, 0x4F}},
    {0xFF9D, {VK_CLEAR, 0x4C}},
    {0xFF9E, {VK_INSERT, 0x52}},
    {0xFF9F, {VK_DELETE, 0x53}},
    {0xFFAA, {VK_MULTIPLY, 0x37}},
    {0xFFAB, {VK_ADD, 0x4E}},
    {0xFFAC, {VK_SEPARATOR, 0x53}},
    {0xFFAD, {VK_SUBTRACT, 0x4A}},
    {0xFFAE, {VK_DECIMAL, 0x53}},
    {0xFFAF, {VK_DIVIDE, 0x35, true}},
    // The modifiers. Some viewers say Meta for a shifted Alt.
    {0xFFE1, kLeftShift},
    {0xFFE2, kRightShift},
    {0xFFE3, kLeftControl},
    {0xFFE4, {VK_CONTROL, 0x1D, true}},
    {0xFFE5, {VK_CAPITAL, 0x3A}},
    {0xFFE7, {VK_MENU, 0x38}},
    {0xFFE8, kRightAlt},
    {0xFFE9, {VK_MENU, 0x38}},
    {0xFFEA, kRightAlt},
};

// Keys whose keysyms and virtual keys both count up, with their scan codes.
struct KeyRun {
  uint32_t firstKeysym;
  uint8_t firstVirtualKey;
  // One byte for each key, and their number is the run's length. A code of 0 would end the string
  // early.
  std::string_view scanCodes;
};
constexpr KeyRun kKeyRuns[] = {
    {0xFFB0, VK_NUMPAD0, "\x52\x4F\x50\x51\x4B\x4C\x4D\x47\x48\x49"},
    {0xFFBE, VK_F1, "\x3B\x3C\x3D\x3E\x3F\x40\x41\x42\x43\x44\x57\x58\x64\x65\x66\x67\x68\x69\x6A\x6B\x6C\x6D\x6E\x76"},
};

// The two strings run in step: a character in `composed` is the accent on the base at the same
// place in `bases`. The space stands first and yields the accent by itself.
struct Accent {
  uint8_t accent;
  std::string_view bases, composed;
};
constexpr Accent kAccents[] = {
    {'^', " AEIOUaeiou", "^\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {'`', " AEIOUaeiou", "`\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {0xB4, " AEIOUYaeiouy", "\xB4\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
};

bool IsDead(uint8_t character) {
  return layout->deadAccents.find(static_cast<char>(character)) != std::string_view::npos;
}

}  // namespace

void SelectKeyboardLayout(KeyboardLayout which) {
  layout = which == KeyboardLayout::German ? &kGermanLayout : &kUsLayout;
}

bool LayoutHasAltGr() { return layout->hasAltGr; }

std::optional<Stroke> StrokeOf(KeySymbol symbol) {
  // 0 is refused because it would match the unused levels in the table. So is a character whose
  // dead flag differs from the layout's: on the German layout a plain ^ has no single stroke, only
  // the dead ^ has.
  if (symbol.character == 0 || symbol.dead != IsDead(symbol.character)) return std::nullopt;
  for (const CharacterKey& key : layout->keys) {
    const auto* found = std::ranges::find(key.characters, symbol.character);
    if (found != key.characters.end()) {
      // The place among the characters is the level: @ is third at the German Q, so index 2,
      // Level::AltGr.
      return Stroke{{key.virtualKey, key.scanCode}, static_cast<Level>(found - key.characters.begin())};
    }
  }
  return std::nullopt;
}

KeySymbol SymbolOf(uint8_t virtualKey, Level level) {
  const auto key = std::ranges::find(layout->keys, virtualKey, &CharacterKey::virtualKey);
  if (key == layout->keys.end()) return {};
  const uint8_t character = key->characters[static_cast<size_t>(level)];
  return {character, IsDead(character)};
}

bool IsLetterKey(uint8_t virtualKey) {
  const uint8_t small = SymbolOf(virtualKey, Level::Plain).character;
  // A letter's two characters lie 0x20 apart, as q (0x71) and Q (0x51) do, and also 0xFC and 0xDC.
  // The last test keeps out the codes from just after z up to 0x7F.
  return small >= 'a' && small - SymbolOf(virtualKey, Level::Shift).character == 'a' - 'A' &&
         (small <= 'z' || small > 0x7F);
}

std::optional<Key> FixedKeyOf(uint32_t keysym) {
  for (const KeyRun& run : kKeyRuns) {
    // Unsigned, so a keysym below the run wraps to a huge index and one comparison checks both
    // ends. 0xFFB3 gives 3, which is VK_NUMPAD0 + 3 with scan code 0x51.
    const uint32_t index = keysym - run.firstKeysym;
    if (index < run.scanCodes.size()) {
      return Key{static_cast<uint8_t>(run.firstVirtualKey + index), static_cast<uint8_t>(run.scanCodes[index])};
    }
  }
  const auto* fixed = std::ranges::find(kFixedKeys, keysym, &FixedKey::keysym);
  return fixed == std::end(kFixedKeys) ? std::nullopt : std::optional(fixed->key);
}

std::optional<uint8_t> Compose(Composition parts) {
  for (const Accent& accent : kAccents) {
    // With ` and a, the base is at index 6, and so is the result, 0xE0.
    const size_t index = accent.bases.find(static_cast<char>(parts.base));
    if (accent.accent == parts.accent && index != std::string_view::npos) return accent.composed[index];
  }
  return std::nullopt;
}

std::optional<Composition> Decompose(uint8_t character) {
  for (const Accent& accent : kAccents) {
    const size_t index = accent.composed.find(static_cast<char>(character));
    // An accent that is not dead in this layout cannot be typed ahead of a letter, so no split is
    // given. A dead accent itself splits into the accent and a space.
    if (index != std::string_view::npos && IsDead(accent.accent)) {
      return Composition{accent.accent, static_cast<uint8_t>(accent.bases[index])};
    }
  }
  return std::nullopt;
}

uint16_t VkKeyScan(uint8_t character) {
  constexpr uint8_t kShiftStates[] = {0, 1, 6};
  const auto stroke = StrokeOf({character});
  // The character is asked for as not dead, so a dead accent gives 0xFFFF. German @ is Q (0x51)
  // with AltGr, so 6 << 8 | 0x51 makes 0x0651.
  return stroke ? stroke->key.virtualKey | kShiftStates[static_cast<size_t>(stroke->level)] << 8 : 0xFFFF;
}

}  // namespace win16
