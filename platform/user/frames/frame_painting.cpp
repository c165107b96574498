/*
 * Paints a window's frame straight onto the screen, clipped so that the client area is left alone.
 * PaintFrame takes the geometry from LayOutFrame and picks the colours by whether the window is
 * active. It then draws from back to front: ground, outer line, title, boxes. A minimized window
 * whose class has an icon shows that icon instead.
 */
#include "platform/user/frames/frame_painting.h"

#include "platform/gdi/gdi.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/frames/system_commands.h"
#include "platform/user/look.h"
#include "platform/user/pictures.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

constexpr int kGlyphSize = 10;
constexpr int kTitlePadding = 3;

// The ground fills behind, and the mark draws the text and glyphs on it.
struct Inks {
  SystemColor ground, mark;
};

// Fills with the mark, then covers the inside with the ground. What remains is a thin outline with
// a top edge two pixels thick, like a caption.
void DrawWindowGlyph(HDC dc, const RECT& area, Inks inks) {
  FillColor(dc, area, inks.mark);
  FillColor(dc, {area.left + 1, area.top + 2, area.right - 1, area.bottom - 1}, inks.ground);
}

void DrawBoxGlyph(HDC dc, const CaptionBox& box, bool maximized, Inks inks) {
  const int x = box.rect.left + (box.rect.width() - kGlyphSize) / 2;
  // One pixel above the centre, the same shift that the title and the pressed ground use.
  const int y = box.rect.top + (box.rect.height() - kGlyphSize) / 2 - 1;
  const auto bar = [&](int row) { FillColor(dc, RectAt({x, y + row}, {kGlyphSize, 2}), inks.mark); };
  if (box.part == HTSYSMENU) {
    for (const int row : {0, 4, 8}) bar(row);
  } else if (box.part == HTMINBUTTON) {
    bar(8);
  } else if (box.part == HTCLOSE) {
    // Two diagonals of dots two pixels wide. Nine steps suffice: the last dot starts at x + 8 and
    // ends at the glyph's right edge.
    for (int step = 0; step < kGlyphSize - 1; ++step) {
      FillColor(dc, RectAt({x + step, y + 1 + step}, {2, 1}), inks.mark);
      FillColor(dc, RectAt({x + kGlyphSize - 2 - step, y + 1 + step}, {2, 1}), inks.mark);
    }
  } else if (maximized) {
    // The rear window comes first, so the ground of the front one hides the part they share.
    DrawWindowGlyph(dc, RectAt({x + 2, y}, {8, 7}), inks);
    DrawWindowGlyph(dc, RectAt({x, y + 3}, {8, 7}), inks);
  } else {
    DrawWindowGlyph(dc, RectAt({x, y}, {kGlyphSize, kGlyphSize}), inks);
  }
}

void DrawBox(HDC dc, const Window& window, const CaptionBox& box, Inks inks, bool pressed) {
  if (pressed) {
    // The inks are this call's own copy, so the change does not reach the next box. The grey mark
    // is set afterwards and therefore shows on a pressed box too.
    inks = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    FillColor(dc, Inset(Moved(box.rect, 0, -1), 1), inks.ground);
  }
  if (box.part != HTSYSMENU && !IsCommandAvailable(window.handle, CommandOfBox(window.handle, box.part))) {
    inks.mark = COLOR_GRAYTEXT;
  }
  DrawBoxGlyph(dc, box, window.has(WS_MAXIMIZE), inks);
}

void DrawTitle(HDC dc, const RECT& room, std::string_view title, SystemColor color) {
  const Selected font(dc, DesktopFont());
  const std::string text = ShortenedToFit(dc, title, room.width() - 2 * kTitlePadding);
  const int top = room.top + (room.height() - GetTextMetrics(dc).tmHeight) / 2 - 1;
  DrawPlainText(dc, {room.left + kTitlePadding, top}, text, color);
}

void PaintClassIcon(const Window& window) {
  const RECT whole = WindowRectOnScreen(window);
  const auto dc = ScreenContext({}, VisibleArea(window));
  FillColor(dc, whole, COLOR_BACKGROUND);
  DrawIcon(dc, whole.left + kIconMargin, whole.top + kIconMargin, window.traits().hIcon);
}

}  // namespace

void PaintFrame(const Window& window, int pressedPart) {
  if (window.has(WS_MINIMIZE) && window.traits().hIcon) return PaintClassIcon(window);
  const RECT whole = WindowRectOnScreen(window);
  const FrameLayout layout = LayOutFrame(whole, window.style, window.exStyle);
  // Nothing is left to paint when the client area fills the window, as with a minimized window
  // without a class icon.
  if (layout.client == whole) return;

  // Leaving out the client area is what lets the fill below cover the whole rectangle without
  // erasing the contents.
  const auto dc = ScreenContext({}, VisibleArea(window) - layout.client);
  const Inks inks = window.handle == GetActiveWindow() ? Inks{COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT}
                                                       : Inks{COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT};
  FillColor(dc, whole, inks.ground);
  FrameColor(dc, whole, COLOR_WINDOWFRAME);
  if (layout.caption.empty()) return;
  DrawTitle(dc, layout.title, window.text, inks.mark);
  for (const CaptionBox& box : layout.boxes) DrawBox(dc, window, box, inks, box.part == pressedPart);
}

}  // namespace win16
