/*
 * Turns the symbol a viewer names into key events on the selected layout, flipping modifiers
 * around a key where the held ones would give another symbol. InjectKey tries the AltGr keysyms,
 * fixed keys, single strokes, accent plus base, and last a key that carries the keysym itself.
 * These routes all end in QueueKey, which queues the event and updates typist together, so
 * decisions rest on what has been queued, not on what has been delivered.
 */
#include "platform/user/input/keysym_typing.h"

#include <algorithm>
#include <vector>

#include "platform/user/console.h"
#include "platform/user/input.h"
#include "platform/user/input/input_queue.h"

namespace win16 {
namespace {

constexpr uint32_t kLevel3Shift = 0xFE03, kModeSwitch = 0xFF7E;
constexpr uint32_t kDeadGrave = 0xFE50, kDeadAcute = 0xFE51, kDeadCircumflex = 0xFE52;
constexpr uint32_t kUnicodeKeysyms = 0x01000000, kVoidSymbol = 0x00FFFFFF, kLastKeysym = 0x1FFFFFFF;

// The keyboard as it will be once the queue has drained.
struct Typist {
  std::vector<Key> held;
  bool capsLock = false;
} typist;

bool IsHeld(Key key) { return std::ranges::find(typist.held, key) != typist.held.end(); }

bool IsHeld(WPARAM virtualKey) {
  return std::ranges::find(typist.held, virtualKey, &Key::virtualKey) != typist.held.end();
}

bool IsAltGr(Key key) { return key == kRightAlt && LayoutHasAltGr(); }

void QueueKey(Key key, bool down, bool leadsAltGr = false) {
  // A release without a queued press is dropped, such as the one after a press that InjectKey
  // refused.
  if (!down && !IsHeld(key)) return;
  if (down && key.virtualKey == VK_CAPITAL && !IsHeld(key)) typist.capsLock = !typist.capsLock;
  // The key leaves the list first, so the lookup below finds only another key with the same code:
  // releasing left Shift while right Shift is held passes true.
  std::erase(typist.held, key);
  QueueInput(KeyEvent{key, down, IsHeld(WPARAM{key.virtualKey}), leadsAltGr});
  if (down) typist.held.push_back(key);
}

void SetKey(Key key, bool down) {
  // A release includes Control only if right Alt was held, or a stray one would let go of a
  // Control pressed by itself.
  if (IsAltGr(key) && (down || IsHeld(key))) QueueKey(kLeftControl, down, down);
  QueueKey(key, down);
}

// The modifiers that are the wrong way round for a stroke.
std::vector<Key> ModifiersToFlip(const Stroke& stroke) {
  std::vector<Key> flips;
  if (LayoutHasAltGr() && IsHeld(kRightAlt) != (stroke.level == Level::AltGr)) flips.push_back(kRightAlt);

  const bool letter = IsLetterKey(stroke.key.virtualKey) && stroke.level != Level::AltGr;
  // Caps Lock reverses the need for Shift on letters: with it on, 'A' needs no Shift and 'a' does.
  const bool wantsShift = (stroke.level == Level::Shift) != (letter && typist.capsLock);
  if (wantsShift) {
    if (!IsHeld(VK_SHIFT)) flips.push_back(kLeftShift);
  } else if (!letter && stroke.key.virtualKey != VK_SPACE) {
    // Letters and the space bar are the same keys everywhere, so with them a held Shift is meant.
    for (const Key shift : {kLeftShift, kRightShift}) {
      if (IsHeld(shift)) flips.push_back(shift);
    }
  }
  return flips;
}

void SetStroke(const Stroke& stroke, bool down) {
  if (!down) return SetKey(stroke.key, false);
  const std::vector<Key> flips = ModifiersToFlip(stroke);
  // For a shifted symbol with no Shift held this gives left Shift down, key down, left Shift up.
  // The key's later release needs no modifiers.
  for (const Key modifier : flips) SetKey(modifier, !IsHeld(modifier));
  SetKey(stroke.key, true);
  for (const Key modifier : flips) SetKey(modifier, !IsHeld(modifier));
}

void SetComposed(Composition parts, bool down) {
  const auto accent = StrokeOf({parts.accent, true});
  const auto base = StrokeOf({parts.base});
  // Both strokes are looked up before anything is queued, so no accent is left waiting for a base
  // that has no key.
  if (!accent || !base) return;
  if (down) {
    SetStroke(*accent, true);
    SetStroke(*accent, false);
  }
  SetStroke(*base, down);
}

KeySymbol SymbolOfKeysym(uint32_t keysym) {
  if (keysym == kDeadGrave) return {'`', true};
  if (keysym == kDeadAcute) return {0xB4, true};
  if (keysym == kDeadCircumflex) return {'^', true};
  // 0x010000E9 becomes 0xE9, while 0x010020AC leaves 0x20AC, which is no Latin-1 character.
  const uint32_t character = keysym & ~kUnicodeKeysyms;
  return character <= 0xFF ? KeySymbol{static_cast<uint8_t>(character)} : KeySymbol{};
}

bool IsKeysym(uint32_t keysym) { return keysym != 0 && keysym != kVoidSymbol && keysym <= kLastKeysym; }

// A Latin-1 character named by its Unicode number goes by its Latin-1 keysym, which the server already has a key for.
uint32_t PlainKeysym(uint32_t keysym) {
  const uint32_t character = keysym - kUnicodeKeysyms;
  const bool isLatin1 = (character >= ' ' && character <= '~') || (character >= 0xA0 && character <= 0xFF);
  return keysym >= kUnicodeKeysyms && isLatin1 ? character : keysym;
}

}  // namespace

void ResetKeysymTyping() { typist = {}; }

void InjectKey(uint32_t keysym, bool down) {
  // Only presses are refused here; a release still goes through, so a held key can come up.
  if (down && InputQueueIsFull()) return;
  const KeySymbol symbol = SymbolOfKeysym(keysym);
  if ((keysym == kLevel3Shift || keysym == kModeSwitch) && LayoutHasAltGr()) {
    SetKey(kRightAlt, down);
  } else if (const auto key = FixedKeyOf(keysym)) {
    SetKey(*key, down);
  } else if (const auto stroke = StrokeOf(symbol)) {
    SetStroke(*stroke, down);
  } else if (const auto parts = Decompose(symbol.character)) {
    SetComposed(*parts, down);
  } else if (IsKeysym(keysym)) {
    // It goes by its keysym alone.
    QueueKey({.virtualKey = VK_PACKET, .keysym = PlainKeysym(keysym)}, down);
  }
}

}  // namespace win16
