// The small drawing calls that the server makes by the thousand reach the heap only while they warm up.

#include <cstdlib>
#include <new>

#include "tests/platform/gdi/canvas.h"

namespace {

size_t allocations = 0;

}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Out of line, so that the compiler does not take the pairing of new with free for a mistake.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace win16 {
namespace {

TEST(Allocation, small_fills_spans_copies_and_glyph_runs_take_nothing_from_the_heap) {
  for (const int depth : {24, 8}) {
    OpenDisplay(64, 48, depth);
    const Owned dc(CreateDC("DISPLAY"));
    AttachDC(dc, {3, 4}, Region({3, 4, 60, 44}) - RECT{10, 10, 14, 30});
    const Canvas tile(8, 8, 1);
    const Owned brush(CreatePatternBrush(tile.bitmap()));
    const Owned font(CreateFontIndirect({.lfHeight = -11, .lfFaceName = "MS Sans Serif"}));
    SelectObject(dc, brush);
    SelectObject(dc, font);
    SetROP2(dc, R2_XORPEN);
    const auto draw = [&] {
      PatBlt(dc, 1, 1, 20, 9, PATINVERT);
      MoveToEx(dc, 2, 12);
      LineTo(dc, 40, 12);
      Rectangle(dc, {5, 14, 30, 15});
      BitBlt(dc, 4, 20, 16, 5, dc, 6, 22, SRCINVERT);
      BitBlt(dc, 4, 30, 8, 8, tile, 0, 0, MERGECOPY);
      ExtTextOut(dc, 2, 2, ETO_OPAQUE, {0, 0, 30, 12}, "Quorix");
    };
    draw();
    const size_t before = allocations;
    draw();
    EXPECT_EQ(allocations, before) << depth;
  }
}

}  // namespace
}  // namespace win16
