// A pixmap to draw shapes on, and the comparison of what was drawn with a model of the shape.

#ifndef QUORIX_TESTS_SERVER_MI_CANVAS_H
#define QUORIX_TESTS_SERVER_MI_CANVAS_H

#include <cmath>
#include <functional>
#include <string>

#include "server/dix/graphics/gc.h"
#include "server/mi/drawing.h"
#include "tests/server/mi/memory_screen.h"

namespace quorix {

using Picture = std::vector<Pixel>;
using Path = std::vector<DDXPointRec>;
using Arcs = std::vector<wire::Arc>;

// How far inside a shape a pixel's centre lies; negative outside.
using Shape = std::function<double(double x, double y)>;

class Canvas : public MemoryScreen {
 protected:
  Canvas() {
    style.fgPixel = 1;
    style.bgPixel = 2;
  }

  template <class Routine, class... Arguments>
  Picture draw(Routine routine, const Arguments&... arguments) {
    const auto pixmap = TheScreen().CreatePixmap(TheScreen(), kSide, kSide, 8);
    const auto gc = CreateGC(8);
    static_cast<GCState&>(*gc) = style;
    ValidateGC(*pixmap, *gc);
    routine(*pixmap, *gc, arguments...);
    EXPECT_EQ(gc->fgPixel, style.fgPixel);
    return PixelsOf(*pixmap);
  }

  GCState style;
};

inline Picture PictureOf(const std::vector<BoxRec>& boxes) {
  Picture picture(kSide * kSide);
  for (const BoxRec box : boxes) {
    for (int y = box.y1; y < box.y2; ++y) std::fill_n(picture.begin() + y * kSide + box.x1, box.width(), 1);
  }
  return picture;
}

// Pixels within `slack` of the outline may go either way. A failure shows extra pixels as + and missing ones as -.
inline testing::AssertionResult Shows(const Picture& picture, const Shape& shape, double slack) {
  std::string map;
  for (int y = 0; y < kSide; ++y) {
    map += '\n';
    for (int x = 0; x < kSide; ++x) {
      const double depth = shape(x, y);
      map += picture[y * kSide + x] != 0 ? (depth < -slack ? '+' : '#') : (depth > slack ? '-' : '.');
    }
  }
  return map.find_first_of("+-") == std::string::npos ? testing::AssertionSuccess()
                                                      : testing::AssertionFailure() << map;
}

inline constexpr double kExact = 1e-6;

}  // namespace quorix

#endif  // QUORIX_TESTS_SERVER_MI_CANVAS_H
