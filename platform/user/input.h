// The keyboard and the mouse. Key states and the cursor's position are those of the input last taken from the queue,
// so a burst of input reads just as it would have at a human pace.

#ifndef QUORIX_PLATFORM_USER_INPUT_H
#define QUORIX_PLATFORM_USER_INPUT_H

#include <cstdint>
#include <optional>

#include "platform/handles.h"

namespace win16 {

// Virtual keys. Letters and digits are their capital ASCII codes.
constexpr WPARAM VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
constexpr WPARAM VK_SELECT = 0x29, VK_EXECUTE = 0x2B, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
                 VK_HELP = 0x2F;
constexpr WPARAM VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C,
                 VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70, VK_F4 = 0x73, VK_F6 = 0x75, VK_F24 = 0x87;
constexpr WPARAM VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;
// A key that the layout lacks, named by the viewer's keysym, which rides in the upper half of the key message's
// lParam. It types no character message.
constexpr WPARAM VK_PACKET = 0xE7;
constexpr uint32_t KeysymOfKeyData(LPARAM data) { return static_cast<uint32_t>(static_cast<uint64_t>(data) >> 32); }

// The high word of a key message's lParam: the scan code in the low byte, and these.
constexpr uint16_t KF_EXTENDED = 0x0100, KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000, KF_UP = 0x8000;

// wParam of the mouse messages.
constexpr WPARAM MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10;

// Negative while the key is down; bit 0 is its toggle.
int16_t GetKeyState(int virtualKey);
// The same, but AltGr's Alt already counts as down during the Control message that leads it.
int16_t GetAsyncKeyState(int virtualKey);
// For a Latin-1 character, the virtual key in the low byte and in the high byte 1 for Shift plus 6 for AltGr.
// 0xFFFF when no single key types it, as with the accents of the dead keys.
uint16_t VkKeyScan(uint8_t character);

POINT GetCursorPos();
void SetCursorPos(POINT position);
// No rectangle frees the cursor.
void ClipCursor(std::optional<RECT> area);
RECT GetClipCursor();

HWND SetCapture(HWND window);
HWND GetCapture();
void ReleaseCapture();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_INPUT_H
