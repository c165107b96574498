// Windows, paints and contexts when memory runs out half way: what was begun is finished later, or undone.

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/kernel/event_loop.h"
#include "platform/user/windows/painting.h"
#include "tests/failing_allocations.h"
#include "tests/platform/user/desktop_fixture.h"

namespace win16 {
namespace {

using Memory = DesktopFixture;

constexpr COLORREF kPaper = RGB(255, 255, 255), kInk = RGB(0, 0, 0);

// Runs `work` with only the first `granted` allocations served. Whether any was refused.
template <class Work>
bool WithMemoryFor(size_t granted, const Work& work) {
  const FailingAllocations failing(granted);
  try {
    work();
  } catch (const std::bad_alloc&) {
  }
  return failing.refusedAny();
}

// As a socket that has data does.
void SomethingHappens() {
  const int event = eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
  {
    const DescriptorWatch watch(event, [event] {
      eventfd_t count = 0;
      eventfd_read(event, &count);
    });
    PollDescriptors(0);
  }
  close(event);
}

// The windows that have dealt with their end, as many times as they were told of it. Room is made beforehand, so
// that only the handler itself asks for memory.
std::vector<HWND> ended;

LRESULT CountingEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    const auto work = std::make_unique<int>(0);  // Its handler needs memory, as most do.
    ended.push_back(window);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Each window hears of its end once, however many calls it takes.
TEST_F(Memory, a_window_taken_apart_half_way_is_finished_by_the_next_call) {
  RegisterClass({.lpfnWndProc = CountingEnds, .lpszClassName = "counted"});
  const auto make = [](uint32_t style, const RECT& rect, HWND parent = {}) {
    return CreateWindow({"counted", "", style, 0, {rect.left, rect.top}, {rect.width(), rect.height()}, parent});
  };
  for (size_t granted = 0;; ++granted) {
    const HWND below = Frame({50, 50, 350, 300});
    const HWND owner = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 250});
    const HWND child = make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 40}, owner);
    const HWND grandchild = make(WS_CHILD | WS_VISIBLE, {5, 5, 20, 20}, child);
    const HWND owned = make(WS_POPUP | WS_VISIBLE, {120, 120, 180, 180}, owner);
    Settle();
    ended.clear();
    ended.reserve(64);
    bool threw = false;
    const bool refused = WithMemoryFor(granted, [&] {
      try {
        DestroyWindow(owner);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
    });
    // Memory may run out after the last of it has gone.
    if (threw && IsWindow(owner)) {
      EXPECT_TRUE(DestroyWindow(owner)) << granted;
    }
    for (const HWND window : {owner, child, grandchild, owned}) {
      EXPECT_FALSE(IsWindow(window)) << granted;
      EXPECT_EQ(std::ranges::count(ended, window), 1) << granted;
    }
    DestroyWindow(below);
    if (!refused) break;
  }
}

// A busy program never waits, and its paints must not wait for it to.
TEST_F(Memory, a_paint_put_off_for_lack_of_memory_comes_once_something_has_happened) {
  const HWND window = Frame();
  Settle();
  InvalidateRect(window);
  HWND due = window;
  WithMemoryFor(0, [&] { due = NextWindowToPaint(); });
  EXPECT_FALSE(due);
  EXPECT_FALSE(NextWindowToPaint());
  SomethingHappens();
  EXPECT_EQ(NextWindowToPaint(), window);
}

// Each context lent for a paint comes back, so the count of objects stays, and the paint comes again in full.
TEST_F(Memory, a_paint_that_runs_out_of_memory_gives_its_context_back_and_comes_again) {
  RegisterClass({.hbrBackground = GetStockObject(WHITE_BRUSH), .lpszClassName = "plain"});
  const HWND window = CreateWindow({"plain", "", WS_POPUP | WS_VISIBLE, 0, {100, 100}, {80, 60}});
  Settle();
  const size_t objects = GdiObjectCount();
  for (size_t granted = 0;; ++granted) {
    Fill(Owned(CreateDC("DISPLAY")), kInk);
    InvalidateRect(window);
    const bool refused = WithMemoryFor(granted, Pump);
    ResumePutOffPaints();
    Pump();
    EXPECT_EQ(GdiObjectCount(), objects) << granted;
    EXPECT_EQ(ScreenColor({100, 100}), kPaper) << granted;
    EXPECT_EQ(ScreenColor({179, 159}), kPaper) << granted;
    if (!refused) break;
  }
}

}  // namespace
}  // namespace win16
