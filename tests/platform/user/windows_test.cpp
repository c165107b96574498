/*
 * Tests how windows are laid out, stacked, painted, activated and destroyed, seen from the
 * program's side. Tests make windows through the fixture, often call `Settle` so that the messages
 * and paints of creation are out of the way, and then make the change under test. The outcome is
 * read from the recorded messages, from `ZOrder`, from the invalid area that BeginPaint reports,
 * or from pixels on the screen. Several tests set `handler` to interfere while a call is still
 * under way.
 */
#include <random>

#include "tests/platform/user/desktop_fixture.h"

namespace win16 {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;
using Windows = DesktopFixture;

constexpr UINT kRestackOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

TEST_F(Windows, client_areas_follow_the_system_metrics) {
  const int thick = GetSystemMetrics(SM_CXFRAME), thin = GetSystemMetrics(SM_CXBORDER);
  // The metric is one line larger than the height a caption adds inside the frame.
  const int caption = GetSystemMetrics(SM_CYCAPTION) - 1;
  const struct {
    uint32_t style, exStyle;
    int side, top;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, thick, thick + caption},
      {WS_SYSMENU | WS_THICKFRAME, 0, thick, thick + caption},
      {WS_BORDER, 0, thin, thin + caption},
      {0, WS_EX_DLGMODALFRAME, thick, thick + caption},
      {WS_DLGFRAME, WS_EX_DLGMODALFRAME, thick, thick + caption},
      {WS_POPUP | WS_BORDER, 0, thin, thin},
      {WS_POPUP, 0, 0, 0},
  };
  // Only WS_POPUP lets a window go without a caption: a plain WS_BORDER style gets one too. The
  // bottom edge is as thick as the sides, hence the height of 100 less `top` and `side`.
  for (const auto& c : cases) {
    const HWND window = Make(c.style, {10, 20, 210, 120}, {}, c.exStyle);
    EXPECT_EQ(ClientToScreen(window, {}), (POINT{10 + c.side, 20 + c.top})) << c.style;
    EXPECT_EQ(GetClientRect(window), (RECT{0, 0, 200 - 2 * c.side, 100 - c.top - c.side})) << c.style;
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & WS_POPUP, c.style & WS_POPUP);
  }
}

TEST_F(Windows, a_move_obeys_edits_and_is_reported_before_the_call_returns) {
  const HWND window = Popup({0, 0, 50, 50});
  Settle();
  handler = [](const MSG& m) {
    // The edit must win over the caller's width of 70, so WM_SIZE below reports 64 by 80. There is
    // no pump in between: the messages have to arrive during MoveWindow itself.
    if (m.message == WM_WINDOWPOSCHANGING) FromLParam<WINDOWPOS>(m.lParam).cx = 64;
    return std::nullopt;
  };
  MoveWindow(window, -5, 7, 70, 80);
  EXPECT_THAT(seen, ElementsAre(Message(window, WM_WINDOWPOSCHANGING), Message(window, WM_WINDOWPOSCHANGED),
                                Message(window, WM_MOVE, _, MAKELPARAM(-5, 7)),
                                Message(window, WM_SIZE, _, MAKELPARAM(64, 80))));
  seen.clear();
  // Placing a window after itself, with move and size left out, changes nothing and so must not be
  // reported as a change.
  SetWindowPos(window, window, 0, 0, 0, 0, kRestackOnly);
  EXPECT_THAT(Seen({WM_WINDOWPOSCHANGED}), IsEmpty());
}

TEST_F(Windows, a_frame_learns_its_default_position_when_first_shown) {
  const HWND window = CreateWindow({.className = "test",
                                    .style = WS_OVERLAPPEDWINDOW,
                                    .position = {CW_USEDEFAULT, CW_USEDEFAULT},
                                    .size = {200, 100}});
  ShowWindow(window, SW_SHOW);
  // WM_MOVE carries the origin of the client area, not of the window, so the expected value is
  // taken from here. Creation and showing together may give only one WM_SIZE and one WM_MOVE.
  const POINT origin = ClientToScreen(window, {});
  EXPECT_GT(GetWindowRect(window).left, 0);
  EXPECT_THAT(Seen({WM_SIZE, WM_MOVE}),
              ElementsAre(Message(window, WM_SIZE), Message(window, WM_MOVE, _, MAKELPARAM(origin.x, origin.y))));
}

TEST_F(Windows, topmost_and_owned_windows_keep_their_places) {
  const HWND root = Make(WS_CHILD | WS_VISIBLE, {0, 0, 640, 480}, GetDesktopWindow());
  const HWND owner = Frame(), owned = Make(WS_VISIBLE, {0, 0, 90, 90}, owner), other = Frame(), top = Frame();
  SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, kRestackOnly);
  // The owned window has to stay above its owner, and neither may pass the topmost one.
  BringWindowToTop(owner);
  EXPECT_THAT(ZOrder(), ElementsAre(top, owned, owner, other, root));
  // Sending the owned window down takes its owner along, but both stop above the child of the
  // desktop. `top` then loses its topmost rank, which is why `other` can rise above it.
  SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, kRestackOnly);
  SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, kRestackOnly);
  BringWindowToTop(other);
  EXPECT_THAT(ZOrder(), ElementsAre(other, top, owned, owner, root));
}

TEST_F(Windows, an_owner_takes_its_whole_family_up_in_order) {
  const auto ownedBy = [](HWND owner) { return Make(WS_VISIBLE, {0, 0, 90, 90}, owner); };
  const HWND owner = Frame(), first = ownedBy(owner), second = ownedBy(owner), other = Frame();
  const HWND grandchild = ownedBy(first), last = Frame();
  BringWindowToTop(owner);
  // Each owned window stays above its owner, down to the grandchild above `first`. The two
  // outsiders keep their order beneath the family.
  EXPECT_THAT(ZOrder(), ElementsAre(grandchild, second, first, owner, last, other));
}

TEST_F(Windows, a_move_carries_pixels_and_invalidates_only_what_it_uncovers) {
  const HWND below = Popup({0, 0, 200, 200}), mover = Popup({10, 10, 60, 60});
  Settle();
  Fill(GetDC(mover), kRed);
  MoveWindow(mover, 30, 10, 50, 50);
  EXPECT_EQ(ScreenColor({79, 59}), kRed);
  EXPECT_THAT(Seen({WM_PAINT}), IsEmpty());
  EXPECT_TRUE(BeginPaint(mover).rcPaint.empty());
  // The mover goes from x = 10 to x = 30 and is 50 wide, so the strip from 10 to 30 is all it
  // uncovers. Its own pixels were carried along and nothing in it needs painting.
  EXPECT_EQ(BeginPaint(below).rcPaint, (RECT{10, 10, 30, 60}));
}

TEST_F(Windows, hiding_without_redrawing_leaves_the_repainting_to_whoever_asks_for_the_desktop_again) {
  const HWND below = Popup({0, 0, 200, 200}), above = Popup({10, 10, 60, 60});
  Settle();
  Fill(GetDC(above), kRed);
  SetWindowPos(above, {}, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(IsWindowVisible(above));
  EXPECT_EQ(ScreenColor({30, 30}), kRed);
  EXPECT_TRUE(BeginPaint(below).rcPaint.empty());
  // The request for the desktop reaches the window beneath, cut to its bounds: 300 rows become
  // 200.
  InvalidateRect(GetDesktopWindow(), RECT{0, 0, 100, 300});
  EXPECT_EQ(BeginPaint(below).rcPaint, (RECT{0, 0, 100, 200}));
}

TEST_F(Windows, validating_cancels_a_paint_and_ignoring_one_does_not_jam_the_queue) {
  const HWND window = Popup({0, 0, 50, 50});
  ValidateRect(window, RECT{0, 0, 50, 50});
  Pump();
  EXPECT_THAT(Seen({WM_PAINT}), IsEmpty());
  // Answers WM_PAINT without BeginPaint, so the window stays invalid. The pump must still come to
  // an end, with the message delivered once.
  handler = [](const MSG&) { return 0; };
  InvalidateRect(window);
  Pump();
  EXPECT_THAT(Seen({WM_PAINT}), testing::SizeIs(1));
}

TEST_F(Windows, the_class_context_keeps_its_settings_and_follows_the_visible_area) {
  const HWND window = Popup({0, 0, 100, 100});
  Settle();
  InvalidateRect(window, RECT{0, 0, 5, 5});
  const PAINTSTRUCT paint = BeginPaint(window);
  SetTextColor(paint.hdc, kBlue);
  Fill(paint.hdc, kBlue);
  // During the paint, drawing is clipped to the invalid 5 by 5 corner.
  EXPECT_NE(ScreenColor({20, 20}), kBlue);
  EndPaint(window, paint);

  const HWND cover = Popup({50, 0, 150, 100});
  // The context outlives EndPaint and is now clipped to what is visible: x = 20 is painted, x = 70
  // lies under the cover. Both windows are given the same context, and the text colour set during
  // the paint is still there.
  Fill(paint.hdc, kRed);
  EXPECT_EQ(ScreenColor({20, 20}), kRed);
  EXPECT_NE(ScreenColor({70, 20}), kRed);
  EXPECT_EQ(GetDC(cover), paint.hdc);
  EXPECT_EQ(GetTextColor(paint.hdc), kBlue);
}

TEST_F(Windows, a_transparent_root_shows_the_desktop_yet_takes_drawing_and_the_mouse) {
  const HWND root = Make(WS_CHILD | WS_VISIBLE, {0, 0, 640, 480}, GetDesktopWindow(), WS_EX_TRANSPARENT);
  Fill(GetDC(root), kRed);
  // Uncovers a 10 by 10 corner of the root. The desktop's colour shows there, while the red beyond
  // it stays, and a click in that corner still goes to the root without activating it.
  DestroyWindow(Popup({0, 0, 10, 10}));
  EXPECT_EQ(ScreenColor({5, 5}), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(ScreenColor({15, 5}), kRed);
  Click({5, 5});
  Pump();
  EXPECT_THAT(Seen({WM_LBUTTONDOWN}), ElementsAre(Message(root, WM_LBUTTONDOWN)));
  EXPECT_FALSE(GetActiveWindow());
}

TEST_F(Windows, after_any_shuffling_each_pixel_shows_the_window_in_front) {
  const auto colorOf = [](HWND window) { return RGB(window.value, 1, 2); };
  handler = [&](const MSG& m) -> std::optional<LRESULT> {
    if (m.message != WM_ERASEBKGND) return std::nullopt;
    // Each window fills itself with a colour made from its handle, so a pixel tells which window
    // painted it last.
    Fill(HDC{m.wParam}, colorOf(m.hwnd));
    return 1;
  };
  std::mt19937 random(1);
  const auto pick = [&](int limit) { return static_cast<int>(random() % limit); };
  // A few windows, and a crowd that the platform finds by where they lie rather than by walking them all.
  for (const auto& [popups, spread] : {std::pair{4, 80}, std::pair{40, 400}}) {
    std::vector<HWND> windows;
    for (int i = 0; i < popups; ++i) windows.push_back(Popup({0, 0, 90, 90}));
    for (int i = 0; i < 4; ++i)
      windows.push_back(Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {5, 5, 40, 40}, windows[i / 2]));

    for (int round = 0; round < 300; ++round) {
      // The low three bits leave out size, move or restacking at random, and one call in five
      // hides the window.
      const UINT flags = pick(8) | SWP_NOACTIVATE | (pick(5) == 0 ? SWP_HIDEWINDOW : SWP_SHOWWINDOW);
      SetWindowPos(windows[pick(static_cast<int>(windows.size()))], pick(2) ? HWND_TOP : HWND_BOTTOM, pick(spread) - 20,
                   pick(spread) - 20, pick(90), pick(90), flags);
      // About two rounds in three go unchecked, so the effects of several changes pile up before
      // they are painted.
      if (pick(3) != 0) continue;
      Settle();
      for (int probe = 0; probe < 400; ++probe) {
        const POINT point{pick(spread + 70), pick(spread + 70)};
        const HWND front = WindowFromPoint(point);
        ASSERT_EQ(ScreenColor(point), front == GetDesktopWindow() ? GetSysColor(COLOR_BACKGROUND) : colorOf(front))
            << popups << " windows, round " << round;
      }
    }
    for (const HWND window : windows) DestroyWindow(window);
  }
}

TEST_F(Windows, a_click_tells_the_old_window_then_the_new_and_moves_the_focus) {
  Open(KeyboardLayout::Us, 8);
  const HWND first = Frame({0, 0, 200, 200}), second = Frame({300, 0, 500, 200});
  Settle();
  Click({50, 100});
  Pump();
  // The old window is told first, with the new one named, and loses the focus before the new one
  // gains it. The button message comes after all of this.
  EXPECT_THAT(Seen({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_QUERYNEWPALETTE, WM_SETFOCUS, WM_KILLFOCUS, WM_LBUTTONDOWN}),
              ElementsAre(Message(first, WM_MOUSEACTIVATE), Message(second, WM_ACTIVATE, WA_INACTIVE, first.value),
                          Message(first, WM_QUERYNEWPALETTE), Message(first, WM_ACTIVATE, WA_CLICKACTIVE, second.value),
                          Message(second, WM_KILLFOCUS), Message(first, WM_SETFOCUS), Message(first, WM_LBUTTONDOWN)));

  handler = [](const MSG& m) {
    return m.message == WM_MOUSEACTIVATE ? std::optional<LRESULT>(MA_NOACTIVATE) : std::nullopt;
  };
  Click({350, 100});
  Pump();
  EXPECT_EQ(GetActiveWindow(), first);
  ShowWindow(first, SW_HIDE);
  EXPECT_EQ(GetFocus(), second);
}

TEST_F(Windows, a_window_being_deactivated_cannot_take_the_focus_back) {
  const HWND sink = Make(WS_POPUP, {}), leaving = Popup({0, 0, 9, 9});
  handler = [&](const MSG& m) {
    // Runs while `next` is being activated. The focus taken here must not last once that
    // activation is complete.
    if (m.hwnd == leaving && m.message == WM_ACTIVATE) SetFocus(sink);
    return std::nullopt;
  };
  const HWND next = Frame();
  EXPECT_EQ(GetFocus(), next);
}

TEST_F(Windows, windows_may_be_destroyed_from_any_message_and_their_handles_stay_dead) {
  for (const UINT fatal : {WM_CREATE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_ACTIVATE, WM_SETFOCUS,
                           WM_PAINT, WM_ERASEBKGND, WM_NCHITTEST, WM_GETMINMAXINFO, WM_DESTROY}) {
    handler = [fatal](const MSG& m) {
      if (m.message == fatal) DestroyWindow(GetParent(m.hwnd) ? GetParent(m.hwnd) : m.hwnd);
      return std::nullopt;
    };
    seen.clear();
    Frame();
    // The handle is read from the first message, since the window may already have been destroyed
    // while it was being made.
    const HWND window = seen.front().hwnd;
    const HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 9, 9}, window);
    Drag({200, 110}, {220, 130});
    Pump();
    // For WM_DESTROY this call sets off the handler, which then destroys the parent while its
    // child is still being taken apart.
    DestroyWindow(child);
    EXPECT_THAT(ZOrder(), IsEmpty()) << fatal;
    EXPECT_FALSE(IsWindow(window) || GetActiveWindow() || GetFocus() || GetDC(window) || SetWindowWord(window, 0, 1));
  }
}

TEST_F(Windows, enumeration_survives_a_callback_that_destroys_and_creates) {
  const HWND a = Frame(), b = Frame(), c = Frame();
  std::vector<HWND> visited;
  EnumWindows([&](HWND window) {
    visited.push_back(window);
    // `b` dies during the first visit, to `c`, and must be skipped. The frames made by the
    // callback are not visited either, or the enumeration would go on creating more.
    DestroyWindow(b);
    return static_cast<bool>(Frame());
  });
  EXPECT_THAT(visited, ElementsAre(c, a));
}

}  // namespace
}  // namespace win16
