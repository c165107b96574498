// Where the parts of a frame lie. Painting and hit-testing both read it from here.

#ifndef QUORIX_PLATFORM_USER_FRAMES_FRAME_LAYOUT_H
#define QUORIX_PLATFORM_USER_FRAMES_FRAME_LAYOUT_H

#include <cstdint>
#include <vector>

#include "platform/handles.h"

namespace win16 {

constexpr int kBorderWidth = 1;
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 23;  // Counting the row it shares with the frame.
constexpr SIZE kSmallestFrame{2 * kFrameWidth + 4 * kCaptionHeight, 2 * kFrameWidth + kCaptionHeight};

constexpr int kIconSize = 32;
constexpr int kIconMargin = 2;
constexpr int kIconWindowSize = kIconSize + 2 * kIconMargin;
constexpr SIZE kIconCell{96, 64};  // The room an icon takes with its title.

RECT ClientArea(const RECT& whole, uint32_t style, uint32_t exStyle);

struct CaptionBox {
  int part;  // HTSYSMENU, HTMINBUTTON, HTMAXBUTTON or HTCLOSE.
  RECT rect;
};

struct FrameLayout {
  RECT client;
  RECT caption;  // Empty without one.
  RECT title;    // What the boxes leave of the caption.
  std::vector<CaptionBox> boxes;

  RECT boxRect(int part) const;
};
FrameLayout LayOutFrame(const RECT& whole, uint32_t style, uint32_t exStyle);

// The HT code of a point.
int FramePartAt(POINT point, const RECT& whole, uint32_t style, uint32_t exStyle);

// The sides that move when a part of the sizing border is dragged: -1 left or top, 1 right or bottom, 0 neither.
POINT SidesOfPart(int part);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_FRAMES_FRAME_LAYOUT_H
