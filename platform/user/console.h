// Where the desktop meets the PC's keyboard, mouse and pointer. The monitor stands on the other side.

#ifndef QUORIX_PLATFORM_USER_CONSOLE_H
#define QUORIX_PLATFORM_USER_CONSOLE_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles.h"

namespace win16 {

// Input is only queued here: no window procedure runs inside these calls.

// A key by its keysym, as RFB names keys. The keyboard layout finds the key and the shift state that give it.
void InjectKey(uint32_t keysym, bool down);

struct PointerButtons {
  bool left = false, middle = false, right = false;
};
void InjectPointer(POINT position, PointerButtons buttons);

// The last viewer is going, and lets go of what it holds after this. A menu, drag or size that is still open ends, as
// when the program loses activation: the program stands still under those loops, and nobody is left to end them.
void InjectUserLeft();

// Latin-1 text with LF line ends, to become the clipboard's CF_TEXT.
void InjectClipboardText(std::string_view text);

// The pointer's present shape, row by row.
struct PointerShape {
  static constexpr COLORREF kClear = 0xFFFFFFFF;  // Where the screen shows through.
  SIZE size;
  POINT hotSpot;
  std::vector<COLORREF> pixels;
};
const PointerShape& CurrentPointerShape();

// What the desktop tells, and asks of, whoever shows it. Members may be empty.
struct ConsoleListener {
  std::function<bool()> someoneIsWatching;
  std::function<void()> pointerShapeChanged;
  std::function<void()> beep;
  std::function<void(const std::string&)> clipboardTextChanged;  // Latin-1, LF line ends.
};
void SetConsoleListener(ConsoleListener listener);

// False with no monitor or no viewer.
bool SomeoneIsWatching();
// How often a loop that waits for the user asks.
constexpr unsigned kViewerCheckMs = 500;

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_CONSOLE_H
