// A small desktop whose windows record the messages they get, and a user to work it.

#ifndef QUORIX_TESTS_PLATFORM_USER_DESKTOP_FIXTURE_H
#define QUORIX_TESTS_PLATFORM_USER_DESKTOP_FIXTURE_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/console.h"
#include "platform/user/user.h"

namespace win16 {

// GoogleTest picks these overloads by argument type to show values in failures. A rectangle reads
// as 100,100..300,250, edges and not sizes.
inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << r.left << ',' << r.top << ".." << r.right << ',' << r.bottom;
}
inline void PrintTo(POINT p, std::ostream* out) { *out << p.x << ',' << p.y; }
inline void PrintTo(const MSG& m, std::ostream* out) {
  *out << std::hex << '(' << m.hwnd.value << ' ' << m.message << ' ' << m.wParam << ' ' << m.lParam << ')' << std::dec;
}

namespace keysym {
constexpr uint32_t kTab = 0xFF09, kReturn = 0xFF0D, kEscape = 0xFF1B, kRight = 0xFF53, kDown = 0xFF54, kF4 = 0xFFC1;
constexpr uint32_t kShiftRight = 0xFFE2, kCapsLock = 0xFFE5, kAlt = 0xFFE9, kAltGr = 0xFE03;
}  // namespace keysym

// Procedure is a plain callback with no pointer to the fixture, so the handler and the record of
// messages are static. They outlive a single test and have to be reset: Open() empties the record,
// and the destructor drops the handler.
class DesktopFixture : public testing::Test {
 protected:
  static constexpr SIZE kScreen{640, 480};

  // Sees each message first; with no answer, DefWindowProc gets it.
  static inline std::function<std::optional<LRESULT>(const MSG&)> handler;
  static inline std::vector<MSG> seen;

  DesktopFixture() {
    Open();
    SetConsoleListener({.someoneIsWatching = [] { return true; }});
  }
  // A handler often refers to locals of its test, which are gone by now, so it must not stay for
  // the next one.
  ~DesktopFixture() override {
    handler = {};
    SetConsoleListener({});
  }

  static void Open(KeyboardLayout layout = KeyboardLayout::Us, int depth = 24) {
    OpenDisplay(kScreen.cx, kScreen.cy, depth);
    OpenDesktop(layout);
    RegisterClass({.style = CS_CLASSDC, .lpfnWndProc = Procedure, .cbWndExtra = 6, .lpszClassName = "test"});
    seen.clear();
  }

  // Takes edges and passes on a position and a size: {100, 100, 300, 250} becomes a window of 200
  // by 150 at 100,100.
  static HWND Make(uint32_t style, const RECT& rect, HWND parent = {}, uint32_t exStyle = 0) {
    return CreateWindow(
        {"test", "Title", style, exStyle, {rect.left, rect.top}, {rect.width(), rect.height()}, parent});
  }
  static HWND Frame(const RECT& rect = {100, 100, 300, 250}) { return Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect); }
  static HWND Popup(const RECT& rect) { return Make(WS_POPUP | WS_VISIBLE, rect); }

  // Returns once the queue is empty and never waits for input. A menu or a drag runs its own loop
  // inside DispatchMessage, so the input that ends it should be queued beforehand.
  static void Pump() {
    while (const auto message = PeekMessage(PM_REMOVE)) {
      TranslateMessage(*message);
      DispatchMessage(*message);
    }
  }
  static void Settle() {
    Pump();
    seen.clear();
  }

  static std::vector<MSG> Seen(std::initializer_list<UINT> kinds) {
    std::vector<MSG> found;
    std::ranges::copy_if(seen, std::back_inserter(found),
                         [&](const MSG& m) { return std::ranges::count(kinds, m.message) != 0; });
    return found;
  }

  static std::vector<HWND> ZOrder() {
    std::vector<HWND> order;
    for (HWND window = GetTopWindow({}); window; window = GetWindow(window, GW_HWNDNEXT)) order.push_back(window);
    return order;
  }

  static COLORREF ScreenColor(POINT point) {
    COLORREF color = 0;
    ReadDisplayRow(point, {&color, 1});
    return color;
  }

  static void Fill(HDC dc, COLORREF color) {
    const Owned brush(CreateSolidBrush(color));
    const Selected selected(dc, brush);
    // Covers -1000 to 2000 both ways, more than the 640 by 480 screen wherever the window's origin
    // lies on it.
    PatBlt(dc, -1000, -1000, 3000, 3000, PATCOPY);
  }

  // These only queue input, so a whole gesture can be laid out before the loop that follows it runs.
  static void Tap(uint32_t key) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  static void TapWith(uint32_t modifier, uint32_t key) {
    InjectKey(modifier, true);
    Tap(key);
    InjectKey(modifier, false);
  }
  // The move is queued with the button still down, before the release. With equal points it is a
  // click.
  static void Drag(POINT from, POINT to) {
    InjectPointer(from, {.left = true});
    InjectPointer(to, {.left = true});
    InjectPointer(to, {});
  }
  static void Click(POINT point) { Drag(point, point); }

 private:
  // The message is recorded before the handler runs, so it shows in `seen` even if the handler
  // answers it.
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG received{window, message, wParam, lParam};
    seen.push_back(received);
    const auto answer = handler ? handler(received) : std::nullopt;
    return answer ? *answer : DefWindowProc(window, message, wParam, lParam);
  }
};

// Matches the first four of the six fields. Procedure fills in no more than those, so the last two
// carry nothing to compare.
inline auto Message(HWND window, UINT message, testing::Matcher<WPARAM> wParam = testing::_,
                    testing::Matcher<LPARAM> lParam = testing::_) {
  return testing::FieldsAre(window, message, wParam, lParam, testing::_, testing::_);
}

}  // namespace win16

#endif  // QUORIX_TESTS_PLATFORM_USER_DESKTOP_FIXTURE_H
