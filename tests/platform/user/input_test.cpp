/*
 * Drives a simulated desktop with injected keys, mouse moves and clipboard text, and checks which
 * messages reach the windows. A test typically makes a window, injects its input, pumps the queue
 * and then reads the record in `seen`, either filtered through `Seen` or as text through `Typed`.
 * Where the state during a message matters, the test sets `handler`, which runs as each message is
 * delivered. Hooks, timers, the quit message and cursor shapes are tested here as well.
 */
#include <string>

#include "platform/kernel/event_loop.h"
#include "platform/kernel/global_memory.h"
#include "tests/platform/user/desktop_fixture.h"

namespace win16 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Input : public DesktopFixture {
 protected:
  // Empties the whole record, not just the characters, so checks on other messages have to come
  // before this call. A second call returns only what was typed since.
  static std::string Typed() {
    Pump();
    std::string text;
    for (const MSG& m : Seen({WM_CHAR})) text += static_cast<char>(m.wParam);
    seen.clear();
    return text;
  }
};

TEST_F(Input, every_character_a_layout_has_arrives_as_itself) {
  std::string ascii;
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  for (const auto& [layout, text] :
       {std::pair{KeyboardLayout::Us, ascii}, {KeyboardLayout::German, ascii + "\xE4\xD6\xDF\xB5\xE9\xC2"}}) {
    Open(layout);
    Frame();
    for (const bool capsLock : {false, true}) {
      if (capsLock) Tap(keysym::kCapsLock);
      // Where char is signed, a character such as 0xE4 would become the keysym 0xFFFFFFE4 without
      // the cast.
      for (const char c : text) Tap(static_cast<uint8_t>(c));
      EXPECT_EQ(Typed(), text);
      for (const WPARAM key : {VK_SHIFT, VK_CONTROL, VK_MENU}) EXPECT_GE(GetKeyState(key), 0);
    }
  }
}

TEST_F(Input, a_keysym_that_no_key_gives_arrives_by_itself_on_the_packet_key) {
  constexpr uint32_t kEuroSign = 0x20AC, kUnicode = 0x01000000, kVoidSymbol = 0xFFFFFF;
  const struct {
    KeyboardLayout layout;
    uint32_t viewerSends, keysym;
  } cases[] = {
      {KeyboardLayout::Us, 0xFC, 0xFC},                      // The US layout has no umlauts.
      {KeyboardLayout::Us, kUnicode + 0xE9, 0xE9},           // A Latin-1 letter by its Unicode number.
      {KeyboardLayout::Us, keysym::kAltGr, keysym::kAltGr},  // Nor has it AltGr.
      {KeyboardLayout::German, kEuroSign, kEuroSign},        // Not Latin-1 at all.
      {KeyboardLayout::German, kUnicode + 0x151, kUnicode + 0x151},
  };
  for (const auto& c : cases) {
    Open(c.layout);
    const HWND window = Frame();
    Tap(c.viewerSends);
    // Neither this keysym nor the zero after it may leave a message: the list below holds only the
    // press and release of the key before them.
    Tap(kVoidSymbol);
    Tap(0);
    Pump();
    const auto withKeysym = [&](uint16_t flags) {
      return testing::AllOf(testing::ResultOf(KeysymOfKeyData, c.keysym),
                            testing::ResultOf([](LPARAM data) { return HIWORD(data); }, flags));
    };
    EXPECT_THAT(Seen({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_DEADCHAR}),
                ElementsAre(Message(window, WM_KEYDOWN, VK_PACKET, withKeysym(0)),
                            Message(window, WM_KEYUP, VK_PACKET, withKeysym(KF_REPEAT | KF_UP))))
        << std::hex << c.viewerSends;
  }
}

TEST_F(Input, key_scans_name_main_keys_and_shift_states) {
  // The low byte names the key and the high byte the shift state: 1 for Shift, 2 for Control, 4
  // for Alt. So 0x600 with Q is Control and Alt together, and 0xFFFF means that no key types the
  // character.
  EXPECT_EQ(VkKeyScan('a'), 'A');
  EXPECT_EQ(VkKeyScan('*'), 0x100 | '8');
  EXPECT_EQ(VkKeyScan(0xE4), 0xFFFF);
  Open(KeyboardLayout::German);
  EXPECT_EQ(VkKeyScan('@'), 0x600 | 'Q');
  EXPECT_EQ(VkKeyScan('^'), 0xFFFF);
}

TEST_F(Input, key_data_carries_scan_code_repeat_and_context) {
  const HWND window = Frame();
  // Pressed without a release, so the press in the following tap counts as a repeat and sets bit
  // 30: 0x0036 in the high word becomes 0x4036.
  InjectKey(keysym::kShiftRight, true);
  Tap(keysym::kShiftRight);
  TapWith(keysym::kAlt, keysym::kRight);
  Pump();
  EXPECT_THAT(
      Seen({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN}),
      ElementsAre(Message(window, WM_KEYDOWN, VK_SHIFT, 0x00360001), Message(window, WM_KEYDOWN, VK_SHIFT, 0x40360001),
                  Message(window, WM_KEYUP, VK_SHIFT, 0xC0360001), Message(window, WM_SYSKEYDOWN, VK_MENU, 0x20380001),
                  Message(window, WM_SYSKEYDOWN, VK_RIGHT, 0x214D0001)));
}

TEST_F(Input, altgr_is_control_then_right_alt_with_both_down_from_the_start) {
  Open(KeyboardLayout::German);
  const HWND window = Frame();
  handler = [](const MSG& m) {
    // Holds even at the press of Control, before the message for Alt has come.
    EXPECT_TRUE(m.message != WM_KEYDOWN || (GetAsyncKeyState(VK_CONTROL) < 0 && GetAsyncKeyState(VK_MENU) < 0));
    return std::nullopt;
  };
  TapWith(keysym::kAltGr, '@');
  Pump();
  // With Control down the presses are plain WM_KEYDOWN despite Alt. On release Control goes first
  // and leaves Alt alone, which makes that message a WM_SYSKEYUP.
  EXPECT_THAT(
      Seen({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYUP}),
      ElementsAre(Message(window, WM_KEYDOWN, VK_CONTROL), Message(window, WM_KEYDOWN, VK_MENU, 0x21380001),
                  Message(window, WM_KEYDOWN, 'Q'), Message(window, WM_CHAR, '@'), Message(window, WM_KEYUP, 'Q'),
                  Message(window, WM_SYSKEYUP, VK_CONTROL), Message(window, WM_KEYUP, VK_MENU)));
}

TEST_F(Input, a_dead_key_composes_or_else_types_its_accent) {
  Open(KeyboardLayout::German);
  Frame();
  constexpr uint32_t kDeadCircumflex = 0xFE52;
  // The accent and o join into 0xF4. There is no such form of x, so the accent and the x arrive as
  // two characters.
  for (const uint32_t key : {kDeadCircumflex, uint32_t{'o'}, kDeadCircumflex, uint32_t{'x'}}) Tap(key);
  Pump();
  EXPECT_THAT(Seen({WM_DEADCHAR}), SizeIs(2));
  EXPECT_EQ(Typed(), "\xF4^x");
}

TEST_F(Input, a_burst_reads_as_of_the_input_being_handled_and_capture_reaches_outside) {
  const HWND window = Popup({10, 10, 60, 60});
  std::vector<POINT> positions;
  handler = [&](const MSG& m) {
    if (m.message == WM_LBUTTONDOWN) SetCapture(m.hwnd);
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) positions.push_back(GetCursorPos());
    return std::nullopt;
  };
  Drag({20, 20}, {9000, 5});
  Pump();
  // Both positions are read during one pump, yet each is that of its own event. The x of 9000 is
  // clipped to 639, the last column; for a window at (10, 10) the release is then at (629, -5) in
  // client coordinates.
  EXPECT_THAT(positions, ElementsAre(POINT{20, 20}, POINT{639, 5}));
  EXPECT_THAT(
      Seen({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
      ElementsAre(Message(window, WM_MOUSEMOVE, 0), Message(window, WM_LBUTTONDOWN, MK_LBUTTON),
                  Message(window, WM_MOUSEMOVE, MK_LBUTTON), Message(window, WM_LBUTTONUP, 0, MAKELPARAM(629, -5))));
  seen.clear();
  // Only the first of these moves anything.
  for (int times = 0; times < 2; ++times) {
    SetCursorPos({11, 12});
    Pump();
  }
  EXPECT_THAT(Seen({WM_MOUSEMOVE}), ElementsAre(Message(window, WM_MOUSEMOVE, 0, MAKELPARAM(1, 2))));
}

TEST_F(Input, a_disabled_window_gets_no_input) {
  const HWND window = Frame();
  EnableWindow(window, false);
  Settle();
  Click({150, 200});
  Tap('a');
  Pump();
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(Input, a_hook_may_swallow_input_and_remove_itself_while_it_runs) {
  static HHOOK once;
  Frame();
  SetWindowsHookEx(WH_KEYBOARD, [](int, WPARAM key, LPARAM) -> LRESULT { return key == 'A'; });
  // The newest hook runs first. It removes itself and then passes on its own dead handle, which
  // must still lead to the older hook, or the 'A' would not be swallowed.
  once = SetWindowsHookEx(WH_KEYBOARD, [](int code, WPARAM key, LPARAM data) {
    EXPECT_TRUE(UnhookWindowsHookEx(once));
    return CallNextHookEx(once, code, key, data);
  });
  Tap('a');
  Tap('b');
  EXPECT_EQ(Typed(), "b");
  EXPECT_FALSE(UnhookWindowsHookEx(once));
}

TEST_F(Input, a_hook_that_stays_keeps_a_handle_of_its_own_however_many_come_and_go) {
  Frame();
  const HHOOK lasting = SetWindowsHookEx(WH_KEYBOARD, [](int, WPARAM key, LPARAM) -> LRESULT { return key == 'A'; });
  // 65,536 rounds take a 16-bit counter all the way round, back to the value the lasting hook was
  // given.
  for (int round = 0; round < 0x10000; ++round) {
    const HHOOK passing = SetWindowsHookEx(WH_MOUSE, [](int, WPARAM, LPARAM) -> LRESULT { return 0; });
    ASSERT_NE(passing, lasting);
    ASSERT_TRUE(UnhookWindowsHookEx(passing));
  }
  Tap('a');
  Tap('b');
  EXPECT_EQ(Typed(), "b");
}

TEST_F(Input, timers_coalesce_come_last_and_may_bypass_the_window) {
  static int ticks;
  ticks = 0;
  const HWND window = Popup({0, 0, 9, 9});
  SetTimer(window, 1, 100'000);
  SetTimer(window, 2, 100'000, [](HWND, UINT, UINT, uint32_t) { ++ticks; });
  // Ten periods pass for both timers, but each fires just once. The second has a callback and so
  // leaves no WM_TIMER in the record.
  AdvanceTickCount(1'000'000);
  PostMessage(window, WM_USER);
  Pump();
  EXPECT_THAT(Seen({WM_USER, WM_PAINT, WM_TIMER}),
              ElementsAre(Message(window, WM_USER), Message(window, WM_PAINT), Message(window, WM_TIMER, 1)));
  EXPECT_EQ(ticks, 1);
}

TEST_F(Input, a_wait_ends_for_a_timer_and_a_quit_outlasts_modal_loops) {
  SetTimer(Make(WS_POPUP, {}), 1, 5);
  EXPECT_EQ(GetMessage()->message, WM_TIMER);
  PostQuitMessage(0);
  // An empty result stands for WM_QUIT, which stays behind for the next reader. An inner loop can
  // thus end and the outer one still learn of it.
  EXPECT_FALSE(GetMessage());
  EXPECT_EQ(PeekMessage(PM_REMOVE)->message, WM_QUIT);
}

// In a process of its own, since the request cannot be taken back.
TEST_F(Input, no_modal_loop_waits_once_a_signal_has_asked_for_the_end) {
  const auto waitAfterTheQuit = [] {
    // If GetMessage did wait, this timer would wake it with a message, and the child process would
    // exit with failure rather than hang.
    SetTimer({}, 0, 2000);
    RequestTermination();
    Pump();
    std::_Exit(GetMessage() ? EXIT_FAILURE : EXIT_SUCCESS);
  };
  EXPECT_EXIT(waitAfterTheQuit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST_F(Input, clipboard_text_crosses_the_console_both_ways_without_an_echo) {
  std::vector<std::string> told;
  SetConsoleListener({.clipboardTextChanged = [&](const std::string& text) { told.push_back(text); }});
  const HWND viewer = Frame();
  SetClipboardViewer(viewer);
  InjectClipboardText("a\nb");
  Pump();
  ASSERT_TRUE(OpenClipboard(viewer));
  // A line feed comes in as CR LF with a closing zero after the text, and goes out as a line feed
  // again. The injected text must not show up in `told`.
  EXPECT_THAT(GlobalLock(GetClipboardData(CF_TEXT)), ElementsAre('a', '\r', '\n', 'b', 0));
  EmptyClipboard();
  constexpr uint8_t kText[] = "c\r\nd";
  SetClipboardData(CF_TEXT, GlobalCopy(kText));
  CloseClipboard();
  EXPECT_THAT(Seen({WM_DRAWCLIPBOARD}), SizeIs(2));
  EXPECT_THAT(told, ElementsAre("c\nd"));
}

TEST_F(Input, a_cursor_is_made_from_its_two_planes_in_its_two_colours) {
  constexpr uint8_t kAnd[] = {0b0011'0000, 0}, kXor[] = {0b0101'0000, 0};
  constexpr COLORREF kClear = PointerShape::kClear;
  // Rows are padded to 16 bits, so two rows need four bytes in each plane and these have two.
  EXPECT_FALSE(CreateCursor({}, {4, 2}, kAnd, kXor));
  SetCursor(CreateCursor({2, 0}, {4, 1}, kAnd, kXor));
  // With the AND bit clear, the XOR bit picks dark or light; AND alone is clear. Both bits
  // together would invert the screen, and that last pixel is expected in the dark colour.
  EXPECT_THAT(CurrentPointerShape().pixels, ElementsAre(kBlack, kWhite, kClear, kBlack));
  SetCursor(CreateCursor({2, 0}, {4, 1}, kAnd, kXor, {.dark = RGB(0, 0, 200), .light = RGB(255, 128, 0)}));
  EXPECT_THAT(CurrentPointerShape().pixels, ElementsAre(RGB(0, 0, 200), RGB(255, 128, 0), kClear, RGB(0, 0, 200)));
}

}  // namespace
}  // namespace win16
