/*
 * Computes where the client area, caption, boxes and border of a window lie, from its rectangle
 * and style bits alone. EdgeWidth and CaptionBarHeight feed both ClientArea and its inverse,
 * AdjustWindowRect, so the two agree. LayOutFrame builds the caption on top of the client area,
 * and FramePartAt tests a point against that layout. One table links border positions to HT codes
 * in both directions.
 */
#include "platform/user/frames/frame_layout.h"

#include <algorithm>

#include "platform/gdi/region.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

constexpr int kCaptionBarHeight = kCaptionHeight - kBorderWidth;
constexpr int kBoxWidth = 22;
constexpr int kCornerLength = 20;

// Rows run from top to bottom and columns from left to right. SidesOfPart subtracts 1 from each
// index, so the order of the entries carries meaning.
constexpr int kBorderParts[3][3] = {
    {HTTOPLEFT, HTTOP, HTTOPRIGHT},
    {HTLEFT, HTBORDER, HTRIGHT},
    {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
};

int EdgeWidth(uint32_t style, uint32_t exStyle) {
  if (style & WS_MINIMIZE) return 0;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this last test finds a dialog frame
  // without a border.
  if ((style & WS_THICKFRAME) || (exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
    return kFrameWidth;
  return style & WS_BORDER ? kBorderWidth : 0;
}

int CaptionBarHeight(uint32_t style) {
  return (style & (WS_CAPTION | WS_MINIMIZE)) == WS_CAPTION ? kCaptionBarHeight : 0;
}

// Gives 0 for the low corner, 1 for the middle and 2 for the high corner. From 0 to 100, 19 gives
// 0, 20 and 79 give 1, and 80 gives 2.
int BorderIndex(int position, int low, int high) {
  if (position < low + kCornerLength) return 0;
  return position >= high - kCornerLength ? 2 : 1;
}

}  // namespace

RECT ClientArea(const RECT& whole, uint32_t style, uint32_t exStyle) {
  RECT client = Inset(whole, EdgeWidth(style, exStyle));
  client.top += CaptionBarHeight(style);
  // A window smaller than its frame gets an empty client area, not one with negative sizes.
  return {client.left, client.top, std::max(client.left, client.right), std::max(client.top, client.bottom)};
}

RECT AdjustWindowRect(const RECT& client, uint32_t style, uint32_t exStyle) {
  // A window that is neither popup nor child is overlapped and has a caption even if the style
  // omits it.
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
  RECT whole = Inset(client, -EdgeWidth(style, exStyle));
  whole.top -= CaptionBarHeight(style);
  return whole;
}

RECT FrameLayout::boxRect(int part) const {
  const auto box = std::ranges::find(boxes, part, &CaptionBox::part);
  return box == boxes.end() ? RECT{} : box->rect;
}

FrameLayout LayOutFrame(const RECT& whole, uint32_t style, uint32_t exStyle) {
  FrameLayout layout{ClientArea(whole, style, exStyle)};
  if (CaptionBarHeight(style) == 0) return layout;
  // A reference, so each box added below also shrinks the title.
  RECT& rest = layout.title;
  rest = layout.caption = {layout.client.left, layout.client.top - kCaptionBarHeight, layout.client.right,
                           layout.client.top};

  // On a narrow window the later boxes give way, so that there is always some caption to drag it by.
  const auto addBox = [&](uint32_t neededStyle, int part) {
    // A box needs 33 pixels of room and takes 22. A caption 90 wide goes to 68, 46 and 24, and the
    // minimize box is left out.
    if (!(style & neededStyle) || rest.width() < kBoxWidth * 3 / 2) return;
    const int left = part == HTSYSMENU ? rest.left : rest.right - kBoxWidth;
    layout.boxes.push_back({part, {left, rest.top, left + kBoxWidth, rest.bottom}});
    if (part == HTSYSMENU) {
      rest.left += kBoxWidth;
    } else {
      rest.right -= kBoxWidth;
    }
  };
  // The order sets both priority and position: close is rightmost, then maximize, then minimize.
  addBox(WS_SYSMENU, HTSYSMENU);
  addBox(WS_SYSMENU, HTCLOSE);
  addBox(WS_MAXIMIZEBOX, HTMAXBUTTON);
  addBox(WS_MINIMIZEBOX, HTMINBUTTON);
  return layout;
}

int FramePartAt(POINT point, const RECT& whole, uint32_t style, uint32_t exStyle) {
  if (!whole.contains(point)) return HTNOWHERE;
  if (style & WS_MINIMIZE) return HTCAPTION;
  const FrameLayout layout = LayOutFrame(whole, style, exStyle);
  if (layout.client.contains(point)) return HTCLIENT;
  for (const CaptionBox& box : layout.boxes) {
    if (box.rect.contains(point)) return box.part;
  }
  if (layout.caption.contains(point)) return HTCAPTION;
  // The point is on the border by now. Without a sizing frame, or when maximized, it has no part
  // to drag.
  if (!(style & WS_THICKFRAME) || (style & WS_MAXIMIZE)) return HTBORDER;
  return kBorderParts[BorderIndex(point.y, whole.top, whole.bottom)][BorderIndex(point.x, whole.left, whole.right)];
}

POINT SidesOfPart(int part) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (kBorderParts[row][column] == part) return {column - 1, row - 1};
    }
  }
  return {};
}

}  // namespace win16
