/*
 * Works window frames with the mouse and the keyboard: captions, borders, boxes, icons and system
 * menus. Gestures are queued first, then Pump() runs them, and the window's rectangle, the
 * recorded messages or the screen's pixels are compared. Moving, sizing and menus run loops of
 * their own inside Pump(), so anything that must happen during one comes from a poll hook, a timer
 * or the message handler.
 */
#include "platform/kernel/event_loop.h"
#include "platform/user/frames/frame_layout.h"
#include "tests/platform/user/desktop_fixture.h"

namespace win16 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Frames : public DesktopFixture {
 protected:
  static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  // Asks the layout code where the box is for the window's present place and style, so it has to
  // be called again once the window has moved.
  static POINT Box(HWND window, int part) {
    return Centre(LayOutFrame(GetWindowRect(window), GetWindowLong(window, GWL_STYLE), 0).boxRect(part));
  }

  static std::vector<COLORREF> Screen() {
    std::vector<COLORREF> colors(kScreen.cx * kScreen.cy);
    for (int y = 0; y < kScreen.cy; ++y) ReadDisplayRow({0, y}, std::span(colors).subspan(y * kScreen.cx, kScreen.cx));
    return colors;
  }
};

TEST_F(Frames, the_caption_moves_and_the_border_sizes_within_the_limits) {
  const HWND window = Frame({100, 100, 300, 250});
  handler = [](const MSG& m) {
    if (m.message == WM_GETMINMAXINFO) FromLParam<MINMAXINFO>(m.lParam).ptMinTrackSize = {150, 60};
    return std::nullopt;
  };
  Drag({180, 112}, {200, 142});
  Pump();
  EXPECT_EQ(GetWindowRect(window), (RECT{120, 130, 320, 280}));
  // Pulls the lower left corner. The left edge would go to 399, but the least width of 150 stops
  // it at 320 - 150 = 170. The bottom follows the pointer by 22, from 280 to 302.
  Drag({121, 278}, {400, 300});
  Pump();
  EXPECT_EQ(GetWindowRect(window), (RECT{170, 130, 320, 302}));
}

TEST_F(Frames, a_cancelled_drag_or_menu_leaves_no_trace) {
  const HWND window = Frame();
  Settle();
  const auto before = Screen();
  const size_t objects = GdiObjectCount();
  // Escape comes while the button is still down, so the release after it must not complete the
  // move.
  InjectPointer({180, 112}, {.left = true});
  InjectPointer({20, 300}, {.left = true});
  Tap(keysym::kEscape);
  InjectPointer({20, 300}, {});
  Click(Box(window, HTSYSMENU));
  Click({600, 400});
  Pump();
  EXPECT_TRUE(Screen() == before);
  EXPECT_EQ(GdiObjectCount(), objects);
  EXPECT_FALSE(GetCapture());
}

TEST_F(Frames, a_menu_closes_when_the_last_viewer_has_left) {
  const HWND window = Frame();
  Settle();
  const auto before = Screen();
  // Nobody is there from the start. The menu still opens, as its highlight message shows, but must
  // close by itself.
  SetConsoleListener({.someoneIsWatching = [] { return false; }});
  Click(Box(window, HTSYSMENU));
  Pump();
  EXPECT_THAT(Seen({WM_MENUSELECT}), testing::Not(IsEmpty()));
  EXPECT_TRUE(Screen() == before);
}

// The viewer leaves from inside the loop, which nothing else would end: no input comes after that.
TEST_F(Frames, a_menu_a_move_or_a_size_ends_at_once_when_the_last_viewer_leaves) {
  const std::function<void(HWND)> starts[] = {
      [](HWND window) { Click(Box(window, HTSYSMENU)); },
      [](HWND window) { PostMessage(window, WM_SYSCOMMAND, SC_MOVE); },
      [](HWND window) { PostMessage(window, WM_SYSCOMMAND, SC_SIZE); },
  };
  for (const auto& start : starts) {
    const HWND window = Frame();
    const RECT rect = GetWindowRect(window);
    Settle();
    const auto before = Screen();
    bool watching = true;
    SetConsoleListener({.someoneIsWatching = [&] { return watching; }});
    const PollHook viewer([&]() -> std::optional<int> {
      // The capture shows that the loop of the menu or the drag is running. The exchange makes the
      // viewer leave just once, however often the hook is called.
      if (!GetCapture() || !std::exchange(watching, false)) return std::nullopt;
      InjectUserLeft();
      return 0;
    });
    // If the loop does not end by itself, Escape ends it after 30 seconds, so the failure shows as
    // a failed check and not as a hang.
    SetTimer(window, 1, 30'000, [](HWND, UINT, UINT, uint32_t) { Tap(keysym::kEscape); });
    start(window);
    Pump();
    EXPECT_FALSE(watching);
    EXPECT_THAT(Seen({WM_CANCELMODE}), ElementsAre(Message(window, WM_CANCELMODE)));
    EXPECT_FALSE(GetCapture());
    EXPECT_EQ(GetWindowRect(window), rect);
    EXPECT_TRUE(Screen() == before);
    KillTimer(window, 1);
    DestroyWindow(window);
  }
}

TEST_F(Frames, viewers_see_an_outline_while_a_drag_waits) {
  const HWND window = Frame({100, 100, 300, 250});
  InjectPointer({180, 112}, {.left = true});
  InjectPointer({480, 112}, {.left = true});
  const PollHook viewer([&] {
    if (GetCursorPos().x != 480) return 0;
    // The drag moves the window by 300, so the outline's left edge is at 400. The button is
    // released only once that edge can be seen on the screen, while the loop waits for input.
    if (ScreenColor({401, 200}) == kWhite) InjectPointer({480, 112}, {});
    return 0;
  });
  SetTimer(window, 1, 30'000, [](HWND, UINT, UINT, uint32_t) { Tap(keysym::kEscape); });
  Pump();
  EXPECT_EQ(GetWindowRect(window).left, 400);
}

TEST_F(Frames, a_child_that_answers_caption_is_dragged_within_the_cursor_clip) {
  const HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 40, 40}, Popup({100, 100, 300, 300}));
  handler = [&](const MSG& m) -> std::optional<LRESULT> {
    if (m.message == WM_GETMINMAXINFO) ClipCursor(RECT{100, 100, 151, 300});
    return m.hwnd == child && m.message == WM_NCHITTEST ? std::optional<LRESULT>(HTCAPTION) : std::nullopt;
  };
  // The clip ends before 151, so the pointer gets from 120 to 150 and the child moves by 30 and 5.
  // From 10,10 that gives 40,15, and the border of one pixel puts its client area at 41,16.
  Drag({120, 120}, {500, 125});
  Pump();
  EXPECT_THAT(Seen({WM_MOVE}), ElementsAre(Message(child, WM_MOVE, 0, MAKELPARAM(41, 16))));
}

TEST_F(Frames, boxes_and_double_clicks_maximize_minimize_and_restore) {
  const HWND window = Frame();
  const RECT normal = GetWindowRect(window);
  Click(Box(window, HTMAXBUTTON));
  Pump();
  // The sizing border lies just beyond the screen's edges.
  EXPECT_EQ(GetWindowRect(window),
            (RECT{-kFrameWidth, -kFrameWidth, kScreen.cx + kFrameWidth, kScreen.cy + kFrameWidth}));
  Click({300, 12});
  Click({300, 12});
  Pump();
  EXPECT_EQ(GetWindowRect(window), normal);

  Click(Box(window, HTMINBUTTON));
  Pump();
  const int icon = GetSystemMetrics(SM_CXICON) + 4;
  EXPECT_EQ(GetClientRect(window), (RECT{0, 0, icon, icon}));
  // Leaves the messages of minimizing out of the count, so that the one request for an icon is the
  // drag's.
  seen.clear();
  Drag(Centre(GetWindowRect(window)), {400, 300});
  Pump();
  EXPECT_EQ(Centre(GetWindowRect(window)), (POINT{400, 300}));
  EXPECT_THAT(Seen({WM_QUERYDRAGICON}), SizeIs(1));

  Click({400, 300});
  Click({400, 300});
  Pump();
  EXPECT_EQ(GetWindowRect(window), normal);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_THAT(ZOrder(), ElementsAre(window));
}

TEST_F(Frames, a_window_held_smaller_than_the_screen_and_its_edges_maximizes_in_the_middle) {
  const HWND window = Frame();
  handler = [](const MSG& m) {
    if (m.message == WM_GETMINMAXINFO) FromLParam<MINMAXINFO>(m.lParam).ptMaxTrackSize = {kScreen.cx, kScreen.cy - 100};
    return std::nullopt;
  };
  ShowWindow(window, SW_SHOWMAXIMIZED);
  // The height is held to 380, which leaves 100 rows of the 480, 50 above and 50 below.
  EXPECT_EQ(GetWindowRect(window), (RECT{0, 50, kScreen.cx, kScreen.cy - 50}));
}

TEST_F(Frames, an_icon_may_refuse_to_open_and_its_menu_reports_highlights_then_the_command) {
  const HWND icon = Make(WS_MINIMIZE | WS_SYSMENU | WS_VISIBLE, {0, 0, 64, 64});
  handler = [](const MSG& m) { return m.message == WM_QUERYOPEN ? std::optional<LRESULT>(0) : std::nullopt; };
  ShowWindow(icon, SW_RESTORE);
  EXPECT_TRUE(IsIconic(icon));

  const HMENU menu = GetSystemMenu(icon), popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 1101, "first");
  AppendMenu(popup, MF_STRING, 1103, "second");
  AppendMenu(menu, MF_POPUP, popup.value, "&Applications");
  Click(Centre(GetWindowRect(icon)));
  for (const uint32_t key : {uint32_t{'a'}, keysym::kDown, keysym::kReturn}) Tap(key);
  Pump();
  constexpr int kLit = MF_HILITE | MF_SYSMENU;
  // The click first begins a move, which turns into the menu as the pointer stays in place. A
  // highlighted submenu is named by its handle and an item by its number. The message with 0xFFFF
  // says that the menu has closed, and it comes before the command.
  EXPECT_THAT(
      Seen({WM_MENUSELECT, WM_SYSCOMMAND}),
      ElementsAre(Message(icon, WM_SYSCOMMAND, SC_MOVE | HTCAPTION),
                  Message(icon, WM_MENUSELECT, popup.value, MAKELPARAM(kLit | MF_POPUP, menu.value)),
                  Message(icon, WM_MENUSELECT, 1101, MAKELPARAM(kLit, popup.value)), Message(icon, WM_MENUSELECT, 1103),
                  Message(icon, WM_MENUSELECT, 0, 0xFFFF), Message(icon, WM_SYSCOMMAND, 1103)));
}

TEST_F(Frames, a_menu_item_is_chosen_by_mouse_and_its_command_sees_the_screen_restored) {
  const HWND window = Frame({100, 100, 400, 400});
  const HMENU menu = GetSystemMenu(window);
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  AppendMenu(menu, MF_STRING, 324, "Copy");
  Settle();
  Fill(GetDC(window), RGB(1, 2, 3));
  const POINT item = ClientToScreen(window, {20, 12});
  std::optional<COLORREF> color;
  handler = [&](const MSG& m) {
    // The point lies under the menu item, so it has the window's colour again only if the menu is
    // taken off the screen before the command is sent.
    if (m.message == WM_SYSCOMMAND && m.wParam == 324) color = ScreenColor(item);
    return std::nullopt;
  };
  Drag(Box(window, HTSYSMENU), item);
  Pump();
  EXPECT_EQ(color, RGB(1, 2, 3));
}

TEST_F(Frames, alt_keys_switch_move_and_close_unless_close_is_greyed) {
  const HWND first = Frame(), second = Frame();
  TapWith(keysym::kAlt, keysym::kTab);
  TapWith(keysym::kAlt, ' ');
  for (const uint32_t key : {uint32_t{'m'}, keysym::kRight, keysym::kReturn}) Tap(key);
  Pump();
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_GT(GetWindowRect(first).left, GetWindowRect(second).left);

  // The first Alt+F4 closes `first`, which is active, and the next one reaches `second`. Its
  // greyed item must stop the key and the close box alike.
  EnableMenuItem(GetSystemMenu(second), SC_CLOSE, MF_GRAYED);
  TapWith(keysym::kAlt, keysym::kF4);
  TapWith(keysym::kAlt, keysym::kF4);
  Click(Box(second, HTCLOSE));
  Pump();
  EXPECT_THAT(ZOrder(), ElementsAre(second));
}

TEST_F(Frames, the_message_filter_sees_menu_keys_as_the_owners) {
  // The hook is a plain function and cannot capture a local, so the list is static and has to be
  // emptied at the start.
  static std::vector<MSG> filtered;
  filtered.clear();
  SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM lParam) -> LRESULT {
    if (code == MSGF_MENU) filtered.push_back(FromLParam<const MSG>(lParam));
    // A result other than zero keeps the key from the menu. The C would choose Close, so no
    // WM_CLOSE may follow, while Escape passes and ends the menu.
    return FromLParam<const MSG>(lParam).wParam == 'C';
  });
  const HWND window = Frame();
  TapWith(keysym::kAlt, ' ');
  Tap('c');
  Tap(keysym::kEscape);
  Pump();
  EXPECT_THAT(filtered, ElementsAre(Message(window, WM_KEYDOWN, 'C'), Message(window, WM_KEYDOWN, VK_ESCAPE)));
  EXPECT_THAT(Seen({WM_CLOSE}), IsEmpty());
}

}  // namespace
}  // namespace win16
