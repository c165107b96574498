/*
 * Keeps the key states, makes key messages from events, and then character messages from key
 * messages. RouteKey updates the shared `keyboard` state before it builds a message, and
 * TranslateMessage later reads that state for Shift, Control, Alt and Caps Lock. A dead key's
 * accent waits there from one call of TranslateMessage to the next.
 */
#include "platform/user/input/keyboard.h"

#include <bitset>
#include <string_view>
#include <utility>

#include "platform/user/input.h"
#include "platform/user/queue/hooks.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

struct Keyboard {
  std::bitset<256> down, toggled;
  bool altGrComing = false;
  uint8_t pendingAccent = 0;
} keyboard;

LPARAM KeyData(const KeyEvent& event, bool wasDown) {
  int flags = event.key.scanCode;
  if (event.key.extended) flags |= KF_EXTENDED;
  // Reads the state after RouteKey has updated it, so the release of the last Alt does not carry
  // this flag.
  if (KeyIsDown(VK_MENU)) flags |= KF_ALTDOWN;
  if (wasDown) flags |= KF_REPEAT;
  if (!event.down) flags |= KF_UP;
  return MAKELPARAM(1, flags) | static_cast<LPARAM>(uint64_t{event.key.keysym} << 32);
}

uint8_t FixedKeyCharacter(WPARAM key) {
  constexpr std::string_view kKeypad = "0123456789*+,-./";
  if (key >= VK_NUMPAD0 && key <= VK_DIVIDE) return kKeypad[key - VK_NUMPAD0];
  const bool isOwnCode = key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
  return isOwnCode ? key : 0;
}

KeySymbol TypedSymbol(uint8_t key) {
  if (const uint8_t character = FixedKeyCharacter(key)) return {character};
  if (KeyIsDown(VK_CONTROL)) {
    if (KeyIsDown(VK_MENU)) return SymbolOf(key, Level::AltGr);
    // Control with a letter types its place in the alphabet: A gives 1, Z gives 26.
    return key >= 'A' && key <= 'Z' ? KeySymbol{static_cast<uint8_t>(key - 'A' + 1)} : KeySymbol{};
  }
  // Caps Lock reverses Shift, but for letter keys alone.
  const bool shifted = KeyIsDown(VK_SHIFT) != (keyboard.toggled[VK_CAPITAL] && IsLetterKey(key));
  return SymbolOf(key, shifted ? Level::Shift : Level::Plain);
}

}  // namespace

void ResetKeyboard() { keyboard = {}; }

void SetKeyState(WPARAM virtualKey, bool down) {
  // Flips on the first press only; the repeats of a held key would otherwise switch Caps Lock back
  // and forth.
  if (down && !keyboard.down[virtualKey]) keyboard.toggled.flip(virtualKey);
  keyboard.down[virtualKey] = down;
}

bool KeyIsDown(WPARAM virtualKey) { return keyboard.down[virtualKey]; }

int16_t GetKeyState(int virtualKey) {
  const auto key = static_cast<uint8_t>(virtualKey);
  return static_cast<int16_t>((keyboard.down[key] ? 0x8000 : 0) | (keyboard.toggled[key] ? 1 : 0));
}

int16_t GetAsyncKeyState(int virtualKey) {
  const bool early = virtualKey == VK_MENU && keyboard.altGrComing;
  return static_cast<int16_t>(GetKeyState(virtualKey) | (early ? 0x8000 : 0));
}

std::optional<MSG> RouteKey(const KeyEvent& event) {
  const WPARAM key = event.key.virtualKey;
  const bool wasDown = KeyIsDown(key);
  // Letting go of AltGr must not pass for letting go of Alt, even once Control is up, so it makes
  // no system message.
  const bool endsAltGr = event.key == kRightAlt && !event.down && LayoutHasAltGr();
  SetKeyState(key, event.down || event.twinIsDown);
  keyboard.altGrComing = event.leadsAltGr;

  const LPARAM data = KeyData(event, wasDown);
  if (CallHooks(WH_KEYBOARD, HC_ACTION, key, data)) return std::nullopt;
  const HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  if (!IsWindowEnabled(target)) return std::nullopt;

  // The test on `key` catches Alt's own release, when its state is already up.
  const bool system = (KeyIsDown(VK_MENU) || key == VK_MENU) && !KeyIsDown(VK_CONTROL) && !endsAltGr;
  if (system) return MSG{target, event.down ? WM_SYSKEYDOWN : WM_SYSKEYUP, key, data};
  return MSG{target, event.down ? WM_KEYDOWN : WM_KEYUP, key, data};
}

bool TranslateMessage(const MSG& message) {
  const bool system = message.message == WM_SYSKEYDOWN;
  if (!system && message.message != WM_KEYDOWN) return false;
  const KeySymbol symbol = TypedSymbol(static_cast<uint8_t>(message.wParam));
  // Keys that type nothing leave before the pending accent is touched, so Shift may be pressed
  // between accent and letter.
  if (symbol.character == 0) return false;

  const auto post = [&](uint8_t character) {
    return PostMessage(message.hwnd, system ? WM_SYSCHAR : WM_CHAR, character, message.lParam);
  };
  // Taking the accent also clears it. The accent 0xB4 and then e post 0xE9; with x, which has no
  // composed form, both characters are posted in turn.
  if (const uint8_t accent = std::exchange(keyboard.pendingAccent, 0)) {
    if (const auto composed = Compose({accent, symbol.character})) return post(*composed);
    post(accent);
  } else if (symbol.dead) {
    keyboard.pendingAccent = symbol.character;
    return PostMessage(message.hwnd, system ? WM_SYSDEADCHAR : WM_DEADCHAR, symbol.character, message.lParam);
  }
  return post(symbol.character);
}

}  // namespace win16
