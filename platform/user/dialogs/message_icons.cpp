/*
 * Draws the message box signs from geometry instead of stored bitmaps. Each sign is a list of
 * round-pen strokes on a 32 by 32 grid. For each stroke in turn, the distance from a pixel's
 * centre to the path gives a coverage, and the stroke's colour is blended in by that share. The
 * finished pixels go to the device context in one call.
 */
#include "platform/user/dialogs/message_icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/window_support.h"
#include "platform/user/dialogs/dialogs.h"

namespace win16 {
namespace {

struct Place {
  double x, y;
};

// The path of a round pen. One place makes a dot.
struct Stroke {
  COLORREF color;
  double radius;
  std::vector<Place> path;
};

// Order matters: later strokes are painted over earlier ones, so the coloured ground comes first
// and the mark last.
std::vector<Stroke> StrokesOf(unsigned icon) {
  constexpr COLORREF kRed = RGB(200, 40, 36), kBlue = RGB(32, 84, 176), kAmber = RGB(248, 200, 24);
  switch (icon) {
    case MB_ICONSTOP:
      return {{kRed, 15, {{16, 16}}}, {kWhite, 2, {{11, 11}, {21, 21}}}, {kWhite, 2, {{21, 11}, {11, 21}}}};
    case MB_ICONQUESTION:
      return {{kBlue, 15, {{16, 16}}},
              {kWhite, 1.7, {{11.5, 12}, {13, 9}, {16, 8}, {19, 9}, {20.5, 12}, {19, 14.8}, {16, 17}, {16, 19}}},
              {kWhite, 2, {{16, 24}}}};
    case MB_ICONEXCLAMATION:
      // The path repeats its first place to close the triangle. The large dot covers the middle,
      // which the outline's pen does not reach.
      return {{kAmber, 3, {{16, 4}, {29, 27}, {3, 27}, {16, 4}}},
              {kAmber, 7.5, {{16, 19.5}}},
              {kBlack, 1.8, {{16, 11}, {16, 19}}},
              {kBlack, 2, {{16, 25}}}};
    // An icon value without a case of its own gets the information sign.
    default:
      return {{kBlue, 15, {{16, 16}}}, {kWhite, 2.3, {{16, 9}}}, {kWhite, 2, {{16, 15}, {16, 24}}}};
  }
}

double DistanceToSegment(Place point, Place from, Place to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double squaredLength = dx * dx + dy * dy;
  // The clamp keeps the nearest place on the segment. For (5, 3) and a segment from (0, 0) to (4,
  // 0), 20 / 16 becomes 1, so the distance is measured from the end. A segment without length
  // would divide by zero, hence the separate case.
  const double along =
      squaredLength == 0 ? 0 : std::clamp(((point.x - from.x) * dx + (point.y - from.y) * dy) / squaredLength, 0., 1.);
  return std::hypot(point.x - from.x - along * dx, point.y - from.y - along * dy);
}

// How much of the pixel centred on `point` the stroke covers.
double Coverage(const Stroke& stroke, Place point) {
  double distance = kMessageIconSize;
  // The path must not be empty. Starting with the first place against itself is what lets a path
  // of one place make a dot.
  Place previous = stroke.path.front();
  for (const Place next : stroke.path) {
    distance = std::min(distance, DistanceToSegment(point, previous, next));
    previous = next;
  }
  // The edge fades over one pixel: with a radius of 2, a distance of 1.5 gives 1, 2 gives 0.5 and
  // 2.5 gives 0.
  return std::clamp(stroke.radius + 0.5 - distance, 0., 1.);
}

COLORREF Blend(COLORREF under, COLORREF over, double share) {
  const auto mix = [&](auto level) {
    return static_cast<uint8_t>(std::lround(std::lerp(level(under), level(over), share)));
  };
  return RGB(mix(GetRValue), mix(GetGValue), mix(GetBValue));
}

}  // namespace

void DrawMessageIcon(HDC dc, POINT topLeft, unsigned icon, COLORREF background) {
  std::vector<COLORREF> pixels(size_t{kMessageIconSize} * kMessageIconSize, background);
  for (const Stroke& stroke : StrokesOf(icon)) {
    // The iterator starts over for each stroke and must advance in step with x and y, row by row.
    auto pixel = pixels.begin();
    for (int y = 0; y < kMessageIconSize; ++y) {
      for (int x = 0; x < kMessageIconSize; ++x, ++pixel) {
        *pixel = Blend(*pixel, stroke.color, Coverage(stroke, {x + 0.5, y + 0.5}));
      }
    }
  }
  DrawPicture(dc, topLeft, {kMessageIconSize, kMessageIconSize}, pixels);
}

}  // namespace win16
