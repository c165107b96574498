// Windows, paints and contexts when memory runs out half way: what was begun is finished later, or undone.

#include <sys/eventfd.h>
#include <unistd.h>

#include <new>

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

TEST_F(Memory, a_window_taken_apart_half_way_is_finished_by_the_next_call) {
  for (size_t granted = 0;; ++granted) {
    const HWND below = Frame({50, 50, 350, 300});
    const HWND owner = Frame({100, 100, 300, 250});
    const HWND owned = Make(WS_POPUP | WS_VISIBLE, {120, 120, 180, 180}, owner);
    Settle();
    bool threw = false;
    const bool refused = WithMemoryFor(granted, [&] {
      try {
        DestroyWindow(owner);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
    });
    if (threw) {
      EXPECT_TRUE(DestroyWindow(owner)) << granted;
    }
    EXPECT_FALSE(IsWindow(owner)) << granted;
    EXPECT_FALSE(IsWindow(owned)) << granted;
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
