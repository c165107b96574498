// The small drawing calls that the server makes by the thousand reach the heap only while they warm up, and taking
// objects apart needs none.

#include <vector>

#include "tests/failing_allocations.h"
#include "tests/platform/gdi/canvas.h"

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
    const size_t before = allocations::made;
    draw();
    EXPECT_EQ(allocations::made, before) << depth;
  }
}

// A drawing that runs out of memory half way gives back what it made, and nothing it gives back may ask for more.
TEST(Allocation, objects_are_deleted_with_no_memory_left_and_their_handles_serve_again) {
  OpenDisplay(64, 48, 24);
  const size_t before = GdiObjectCount();
  constexpr int kObjects = 3000;
  for (int round = 0; round < 2; ++round) {
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < kObjects; ++i) brushes.push_back(CreateSolidBrush(RGB(i, round, 0)));
    ASSERT_EQ(GdiObjectCount(), before + kObjects);
    const FailingAllocations none(0);
    for (const HBRUSH brush : brushes) EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GdiObjectCount(), before) << round;
  }
}

}  // namespace
}  // namespace win16
