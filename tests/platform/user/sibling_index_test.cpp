/*
 * Checks the lookups that find sibling windows by area and stacking order against slow models that
 * walk the stack with GetWindow. `Meeting` and `Frames` ask the platform, `PlainlyMeeting` and
 * `PlainFrames` work out the same answer step by step, and both sides return handles from the top
 * down, so a wrong order fails as surely as a wrong set. A randomised test compares the two after
 * every change to a crowd of windows, and two fixed ones cover repeated restacking and moves.
 */
#include "platform/user/windows/sibling_index.h"

#include <random>

#include "platform/user/windows/window_tree.h"
#include "tests/platform/user/desktop_fixture.h"

namespace win16 {
namespace {

using testing::ElementsAreArray;
using SiblingIndex = DesktopFixture;

// Leaves out activation and repainting, so that a call changes only place, order and visibility.
constexpr UINT kQuiet = SWP_NOACTIVATE | SWP_NOREDRAW;

std::vector<HWND> Handles(const std::vector<Window*>& windows) {
  std::vector<HWND> handles;
  for (const Window* window : windows) handles.push_back(window->handle);
  return handles;
}

// The model: a walk over the stack from the top.
std::vector<HWND> PlainlyMeeting(HWND parent, const RECT& area, HWND end = {}) {
  std::vector<HWND> found;
  // `area` is in client coordinates of the parent, while GetWindowRect answers in screen
  // coordinates. With the client area at (50, 40), a child at (60, 60) on the screen is compared
  // as (10, 20).
  const RECT client = ClientRectOnScreen(*FindWindowRecord(parent));
  for (HWND child = GetWindow(parent, GW_CHILD); child && child != end; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT rect = Moved(GetWindowRect(child), -client.left, -client.top);
    // A window of no size has an empty intersection with everything, so it is never found.
    if (!Intersection(rect, area).empty()) found.push_back(child);
  }
  return found;
}

bool PlainlyAbove(HWND window, HWND other) {
  // Starts one below `window`, so a window does not count as above itself.
  for (HWND below = GetWindow(window, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
    if (below == other) return true;
  }
  return false;
}

std::vector<HWND> PlainFrames(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Testing for a nonzero result
    // would also accept a window that has only a border.
    if ((GetWindowLong(child, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) found.push_back(child);
  }
  return found;
}

std::vector<HWND> Frames(HWND parent) {
  const FrameList& frames = FindWindowRecord(parent)->frames;
  return Handles({frames.begin(), frames.end()});
}

std::vector<HWND> Meeting(HWND parent, const RECT& area, HWND end = {}) {
  return Handles(ChildrenMeeting(*FindWindowRecord(parent), area, end ? FindWindowRecord(end) : nullptr));
}

// Children of the desktop and of an ordinary window, some far outside their parent, some at negative coordinates,
// some of no size, some much larger than the screen, and some with captions.
struct Crowd {
  const char* name;
  bool ofDesktop;

  // GoogleTest calls this to print the parameter; otherwise it would show the raw bytes of the
  // struct.
  friend void PrintTo(const Crowd& crowd, std::ostream* out) { *out << crowd.name; }
};

class SiblingIndexCrowds : public DesktopFixture, public testing::WithParamInterface<Crowd> {};

TEST_P(SiblingIndexCrowds, after_any_shuffling_the_index_finds_what_a_plain_walk_finds) {
  std::mt19937 random(7);
  // `high` itself is never returned, and it must be greater than `low`. The fixed seed repeats the
  // same sequence in each run, so a reported round can be reached again.
  const auto pick = [&](int low, int high) { return low + static_cast<int>(random() % (high - low)); };
  const HWND parent = GetParam().ofDesktop ? GetDesktopWindow() : Popup({50, 40, 400, 300});
  const uint32_t style = GetParam().ofDesktop ? WS_POPUP : WS_CHILD | WS_CLIPSIBLINGS;
  const auto randomRect = [&]() -> RECT {
    const int kind = pick(0, 10);
    if (kind == 0) return {-3000, -2000, 3000, 2000};
    if (kind == 1) return RectAt({pick(-900, 900), pick(-900, 900)}, {0, pick(0, 50)});
    const int size = kind == 2 ? 700 : 90;
    return RectAt({pick(-900, 900), pick(-700, 700)}, {pick(1, size), pick(1, size)});
  };
  const auto make = [&] {
    const RECT rect = randomRect();
    const uint32_t kind = pick(0, 5) ? style : (style & ~WS_POPUP) | WS_CAPTION;
    return Make(kind | (pick(0, 4) ? WS_VISIBLE : 0), rect, GetParam().ofDesktop ? HWND{} : parent);
  };

  std::vector<HWND> windows;
  for (int round = 0; round < 1500; ++round) {
    // The crowd grows and shrinks in turn, past the sizes at which the grid is made and dropped.
    const bool growing = round / 300 % 2 == 0;
    const bool changesSize = pick(0, 10) < 3;
    // Below eight windows one is always added, so a removal leaves at least seven and the picks
    // further down always have something to index.
    if (windows.size() < 8 || (growing && changesSize)) {
      windows.push_back(make());
    } else if (changesSize) {
      const size_t doomed = pick(0, static_cast<int>(windows.size()));
      DestroyWindow(windows[doomed]);
      windows.erase(windows.begin() + static_cast<ptrdiff_t>(doomed));
    } else if (pick(0, 10) == 0) {
      const HWND window = windows[pick(0, static_cast<int>(windows.size()))];
      // Flips both caption bits on a living window, so the list of frames has to follow style
      // changes and not just creation and destruction.
      SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) ^ WS_CAPTION);
    } else {
      const HWND window = windows[pick(0, static_cast<int>(windows.size()))];
      const HWND places[] = {HWND_TOP, HWND_BOTTOM, windows[pick(0, static_cast<int>(windows.size()))]};
      const RECT rect = randomRect();
      const UINT showing = pick(0, 2) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
      // The numbers 0 to 7 cover each mix of SWP_NOSIZE (1), SWP_NOMOVE (2) and SWP_NOZORDER (4).
      // With 5, for instance, the window only moves. One call in four also shows or hides it.
      const UINT flags = static_cast<UINT>(pick(0, 8)) | (pick(0, 4) ? 0 : showing);
      SetWindowPos(window, places[pick(0, 3)], rect.left, rect.top, rect.width(), rect.height(), flags | kQuiet);
    }
    for (int probe = 0; probe < 4; ++probe) {
      const RECT area = probe == 0 ? randomRect() : RectAt({pick(-1000, 1000), pick(-800, 800)}, {pick(1, 80), 40});
      // Odd probes stop at a random window, even ones go through the whole stack.
      const HWND end = probe % 2 ? windows[pick(0, static_cast<int>(windows.size()))] : HWND{};
      ASSERT_THAT(Meeting(parent, area, end), ElementsAreArray(PlainlyMeeting(parent, area, end)))
          << "round " << round << " with " << windows.size();
      if (!end) continue;
      const HWND other = windows[pick(0, static_cast<int>(windows.size()))];
      ASSERT_EQ(IsSiblingAbove(other, end), PlainlyAbove(other, end)) << "round " << round;
      const RECT client = ClientRectOnScreen(*FindWindowRecord(parent));
      // Unlike the call above, this one takes screen coordinates, so the area is shifted by the
      // client origin before it is compared with the same model.
      ASSERT_THAT(SiblingsAbove(end, Moved(area, client.left, client.top)),
                  ElementsAreArray(PlainlyMeeting(parent, area, end)))
          << "round " << round << " with " << windows.size();
    }
    ASSERT_THAT(Frames(parent), ElementsAreArray(PlainFrames(parent))) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(, SiblingIndexCrowds, testing::Values(Crowd{"desktop", true}, Crowd{"window", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiblingIndex, keeps_the_stacking_order_through_many_restackings_at_one_place) {
  std::vector<HWND> windows;
  for (int i = 0; i < 100; ++i) windows.push_back(Popup({i, i, i + 20, i + 20}));
  const RECT all{-10, -10, 200, 200};
  // Each goes just below the top one, halving the room between the two each time; then to the top and the bottom.
  for (int i = 0; i < 200; ++i) {
    const HWND top = GetTopWindow({});
    // 37 and 100 share no factor, so the 200 rounds pick each window exactly twice.
    const HWND window = windows[(i * 37) % windows.size()];
    if (window != top) SetWindowPos(window, top, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | kQuiet);
    ASSERT_THAT(Meeting(GetDesktopWindow(), all), ElementsAreArray(ZOrder())) << i;
  }
  for (int i = 0; i < 100; ++i) {
    SetWindowPos(windows[i], i % 2 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | kQuiet);
  }
  EXPECT_THAT(Meeting(GetDesktopWindow(), all), ElementsAreArray(ZOrder()));
  // Nothing lies above the top window, so a search that ends there finds nothing.
  EXPECT_THAT(Meeting(GetDesktopWindow(), all, GetTopWindow({})), testing::IsEmpty());
}

TEST_F(SiblingIndex, a_moved_or_resized_window_is_found_where_it_lies_now_only) {
  std::vector<HWND> windows;
  for (int i = 0; i < 60; ++i) windows.push_back(Popup(RectAt({i % 10 * 60, i / 10 * 60}, {50, 50})));
  const HWND mover = windows[0];
  const auto at = [](int x, int y) { return RectAt({x, y}, {1, 1}); };
  // The mover now covers -130 to -121 both ways. The grid leaves gaps of 10 between windows 50
  // wide, and none overlap, so its old place at (5, 5) must come up empty.
  SetWindowPos(mover, {}, -130, -130, 10, 10, SWP_NOZORDER | kQuiet);
  EXPECT_THAT(Meeting(GetDesktopWindow(), at(5, 5)), testing::IsEmpty());
  EXPECT_THAT(Meeting(GetDesktopWindow(), at(-125, -125)), testing::ElementsAre(mover));
  // Grown over the whole screen and beyond, then shrunk back into one cell.
  SetWindowPos(mover, {}, -2000, -2000, 5000, 5000, SWP_NOZORDER | kQuiet);
  // Window 11 starts at (60, 60) and was created after the mover, so it comes first in the answer.
  EXPECT_THAT(Meeting(GetDesktopWindow(), at(65, 65)), testing::ElementsAre(windows[11], mover));
  EXPECT_THAT(Meeting(GetDesktopWindow(), at(-1999, 2999)), testing::ElementsAre(mover));
  SetWindowPos(mover, {}, 600, 400, 10, 10, SWP_NOZORDER | kQuiet);
  EXPECT_THAT(Meeting(GetDesktopWindow(), at(65, 65)), testing::ElementsAre(windows[11]));
  EXPECT_THAT(Meeting(GetDesktopWindow(), at(605, 405)), testing::ElementsAre(mover));
}

}  // namespace
}  // namespace win16
