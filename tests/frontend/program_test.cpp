// How the front end places its dialogs and companions on the screen.

#include "frontend/program.h"

#include "tests/platform/user/desktop_fixture.h"

namespace quorix {
namespace {

using namespace win16;
using Placing = DesktopFixture;

TEST_F(Placing, a_window_is_centred_rounding_down_and_one_larger_than_the_screen_lies_partly_above_and_left) {
  const struct {
    SIZE size;
    POINT centred;
  } cases[] = {
      {{101, 51}, {269, 214}},
      {{640, 480}, {0, 0}},
      {{701, 501}, {-31, -11}},
  };
  for (const auto& [size, centred] : cases) {
    const HWND window = Make(WS_POPUP | WS_VISIBLE, {5, 5, 5 + size.cx, 5 + size.cy});
    const HWND active = GetActiveWindow();
    CenterWindow(window);
    const RECT box = GetWindowRect(window);
    EXPECT_EQ((POINT{box.left, box.top}), centred) << size.cx;
    EXPECT_EQ((SIZE{box.width(), box.height()}), size);
    EXPECT_EQ(GetActiveWindow(), active);
  }
}

TEST_F(Placing, a_companion_asked_for_again_is_restored_centred_on_top_and_active) {
  const HWND companion = Frame({10, 10, 210, 110});
  Frame({300, 300, 400, 400});
  ShowWindow(companion, SW_MINIMIZE);
  Settle();
  RestoreAndCenter(companion);
  EXPECT_FALSE(IsIconic(companion));
  EXPECT_EQ(GetWindowRect(companion), (RECT{220, 190, 420, 290}));
  EXPECT_EQ(ZOrder().front(), companion);
  EXPECT_EQ(GetActiveWindow(), companion);
}

}  // namespace
}  // namespace quorix
