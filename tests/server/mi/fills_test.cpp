/*
 * Draws polygons and filled arcs, mostly random ones, and compares each picture with a Shape, a
 * function that is positive inside the ideal figure and negative outside it. The shapes are worked
 * out point by point from the geometry, independently of the spans that the fill code makes.
 * Drawing with GXxor also catches overlaps, since a pixel drawn twice goes back to what it was.
 */
#include <algorithm>

#include "tests/server/mi/canvas.h"

namespace quorix {
namespace {

using Fills = Canvas;

// Counts the edges at or left of a pixel's centre, in whole numbers.
Shape Polygon(const Path& points, uint8_t rule) {
  return [=](double x, double y) {
    int winding = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const DDXPointRec from = points[i], to = points[(i + 1) % points.size()];
      const auto [top, bottom] = from.y < to.y ? std::pair(from, to) : std::pair(to, from);
      // The top end counts and the bottom end does not, so a corner between two edges is counted
      // once and level edges drop out.
      if (y < top.y || y >= bottom.y) continue;
      // Multiplied out to avoid a division. For an edge from (0, 0) to (10, 10), the point (3, 3)
      // counts, as 30 >= 30, but (2, 3) does not.
      if ((x - top.x) * (bottom.y - top.y) >= (y - top.y) * (bottom.x - top.x)) winding += from.y < to.y ? 1 : -1;
    }
    return (rule == WindingRule ? winding : winding % 2) != 0 ? 1 : -1;
  };
}

TEST_F(Fills, polygons_cover_the_pixels_whose_centres_are_inside) {
  style.alu = GXxor;
  for (int round = 0; round < 300; ++round) {
    // Every fifth round reaches up to kSide + reach = 32767, the largest coordinate there is.
    const int reach = round % 5 == 0 ? 32767 - kSide : 10;
    Path points(round == 0 ? 3000 : pick(2, 8));
    for (DDXPointRec& point : points) point = {pick(-reach, kSide + reach), pick(-reach, kSide + reach)};
    style.fillRule = pick(EvenOddRule, WindingRule);
    const Picture picture = draw(miFillPolygon, points.size() == 3 ? Convex : Complex, CoordModeOrigin, points);
    ASSERT_TRUE(Shows(picture, Polygon(points, style.fillRule), 0)) << "round " << round;
  }
}

TEST_F(Fills, a_convex_polygon_may_have_level_sides_but_not_turn_back_up) {
  EXPECT_EQ(draw(miFillPolygon, Convex, CoordModePrevious, Path{{2, 3}, {10, 0}, {0, 10}, {-10, 0}}),
            PictureOf({{2, 3, 12, 13}}));
  EXPECT_EQ(draw(miFillPolygon, Convex, CoordModeOrigin, Path{{0, 0}, {10, 10}, {20, 5}, {20, 30}, {0, 30}}),
            PictureOf({}));
}

// In the plane in which the ellipse is the unit circle.
Shape Slice(const wire::Arc& arc, uint8_t mode) {
  return [=](double px, double py) {
    const double x = (px - arc.x) * 2 / arc.width - 1, y = 1 - (py - arc.y) * 2 / arc.height;
    const double inEllipse = 1 - std::hypot(x, y);
    // Angles are in 64ths of a degree, so 11520 is half a turn. From 0 through 5760, both the
    // middle and the half extent are a quarter of pi.
    const double middle = (arc.angle1 + arc.angle2 / 2.0) * M_PI / 11520, half = std::abs(arc.angle2) * M_PI / 23040;
    if (half >= M_PI) return inEllipse;
    if (mode == ArcChord) return std::min(inEllipse, x * std::cos(middle) + y * std::sin(middle) - std::cos(half));
    const double offMiddle = std::abs(std::remainder(std::atan2(y, x) - middle, 2 * M_PI));
    // Rows within half a pixel of the centre give at most 0, which puts their inner pixels on the
    // edge instead of on either side.
    const bool apexRow = std::abs(y) * arc.height <= 1 + kExact;
    return apexRow ? std::min(inEllipse, 0.0) : std::min(inEllipse, (half - offMiddle) * std::hypot(x, y));
  };
}

TEST_F(Fills, ellipses_pies_and_chords_cover_the_pixels_whose_centres_are_inside) {
  style.alu = GXxor;
  for (int round = 0; round < 900; ++round) {
    // Even rounds use multiples of 45 degrees, odd rounds any angle.
    const int step = round % 2 == 0 ? 45 * 64 : 1;
    const auto angle = [&] { return Saturate<int16_t>(pick(-26000, 26000) / step * step); };
    wire::Arc arc{pick(-20, 20), pick(-20, 20), Saturate<uint16_t>(pick(2, 70)), Saturate<uint16_t>(pick(2, 70)),
                  angle(),       angle()};
    if (round % 3 == 0) arc.height = arc.width;
    if (arc.angle2 == 0) continue;
    style.arcMode = pick(ArcChord, ArcPieSlice);
    ASSERT_TRUE(Shows(draw(miPolyFillArc, Arcs{arc}), Slice(arc, style.arcMode), 1e-3)) << "round " << round;
  }
}

TEST_F(Fills, the_largest_ellipses_are_as_exact) {
  for (const wire::Arc arc : Arcs{{-32768, 20, 65535, 65535, 0, 23040}, {-9570, -8760, 65535, 60001, 0, 23040}}) {
    EXPECT_TRUE(Shows(draw(miPolyFillArc, Arcs{arc}), Slice(arc, ArcChord), 1e-12));
  }
}

}  // namespace
}  // namespace quorix
