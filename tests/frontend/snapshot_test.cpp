#include "frontend/snapshot/snapshot.h"

#include <cstring>

#include "platform/kernel/global_memory.h"
#include "server/ddx/win/screen/screen.h"
#include "tests/platform/user/desktop_fixture.h"

namespace quorix {
namespace {

using namespace win16;

class Snapshot : public DesktopFixture {
 protected:
  static constexpr COLORREF kGround = RGB(255, 0, 0), kMark = RGB(0, 0, 255);
  static constexpr POINT kFrom{10, 10}, kTo{109, 59};

  Snapshot() { prepare(24); }

  // A red window with one blue pixel in the selection's top left corner, and a text on the clipboard.
  void prepare(int depth) {
    Open(KeyboardLayout::Us, depth);
    winScreenDepth = depth;
    winTrueColor = depth == 24;
    window = Popup({0, 0, 200, 100});
    Settle();
    const HDC dc = GetDC(window);
    Fill(dc, kGround);
    const SavedDC saved(dc);
    IntersectClipRect(dc, {kFrom.x, kFrom.y, kFrom.x + 1, kFrom.y + 1});
    Fill(dc, kMark);
    OpenClipboard(window);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE, 1));
    CloseClipboard();
  }

  void begin() { ASSERT_EQ(BeginSnapshot(window, {.borderWidth = 3, .timeoutSeconds = 20}), SnapshotStart::Begun); }

  std::span<uint8_t> clipboard(ClipboardFormat format) const {
    OpenClipboard(window);
    const auto bytes = GlobalLock(GetClipboardData(format));
    CloseClipboard();
    return bytes;
  }

  static int ChangedPixels() {
    int count = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) count += ScreenColor({x, y}) != (POINT{x, y} == kFrom ? kMark : kGround);
    }
    return count;
  }

  HWND window;
};

TEST_F(Snapshot, a_drag_puts_its_rectangle_on_the_clipboard_and_leaves_no_band) {
  for (const int depth : {24, 8, 4}) {
    SCOPED_TRACE(depth);
    prepare(depth);
    begin();
    Drag(kTo, kFrom);
    Pump();
    EXPECT_EQ(ChangedPixels(), 0);
    EXPECT_THAT(Seen({WM_LBUTTONDOWN, WM_LBUTTONUP}), testing::IsEmpty());

    const auto dib = clipboard(CF_DIB);
    const size_t table = depth == 24 ? 0 : 4 << depth, stride = (100 * depth + 31) / 32 * 4;
    ASSERT_EQ(dib.size(), 40 + table + 50 * stride);
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_THAT(header, testing::FieldsAre(40, 100, 50, 1, depth, BI_RGB, 0, 0, 0, 0, 0));
    const auto firstColorOfRow = [&](size_t row) {
      const uint8_t* pixel = &dib[40 + table + row * stride];
      if (depth != 24) pixel = &dib[40 + 4 * (*pixel >> (8 - depth))];
      return RGB(pixel[2], pixel[1], pixel[0]);
    };
    EXPECT_EQ(firstColorOfRow(49), kMark);
    EXPECT_EQ(firstColorOfRow(48), kGround);
  }
}

TEST_F(Snapshot, a_selection_that_is_given_up_leaves_screen_and_clipboard_alone) {
  const std::function<void()> endings[] = {
      [] { Tap(keysym::kEscape); },
      [] {
        InjectPointer({kFrom.x + 5, kTo.y}, {});
      },
      [] {
        for (int tick = 0; tick < 200; ++tick) {
          AdvanceTickCount(110);
          Pump();
        }
      },
  };
  for (const auto& end : endings) {
    begin();
    begin();
    InjectPointer(kFrom, {.left = true});
    InjectPointer({150, 20}, {.left = true});
    InjectPointer(kTo, {.left = true});
    Pump();
    EXPECT_EQ(ChangedPixels(), 100 * 50 - 94 * 44);
    end();
    Pump();
    EXPECT_EQ(ChangedPixels(), 0);

    InjectPointer(kTo, {});
    Settle();
    Click(kTo);
    Pump();
    EXPECT_EQ(Seen({WM_LBUTTONDOWN}).size(), 1);
    EXPECT_EQ(clipboard(CF_TEXT).size(), 1);
  }
}

TEST_F(Snapshot, the_area_and_the_border_are_checked_and_confine_the_pointer) {
  EXPECT_EQ(BeginSnapshot(window, {.within = RECT{0, 0, 16385, 9}}), SnapshotStart::BadRectangle);
  EXPECT_EQ(BeginSnapshot(window, {.within = RECT{300, 0, 400, 9}, .withinClientArea = true}),
            SnapshotStart::EmptyArea);
  EXPECT_EQ(BeginSnapshot({}, {.withinClientArea = true}), SnapshotStart::NoWindow);
  EXPECT_EQ(BeginSnapshot(window, {.borderWidth = 33}), SnapshotStart::BadBorderWidth);

  const RECT free = GetClipCursor();
  ASSERT_EQ(BeginSnapshot(window, {.within = RECT{50, 0, 400, 40}, .withinClientArea = true}), SnapshotStart::Begun);
  EXPECT_EQ(GetClipCursor(), (RECT{50, 0, 200, 40}));
  Tap(keysym::kEscape);
  Pump();
  EXPECT_EQ(GetClipCursor(), free);
}

}  // namespace
}  // namespace quorix
