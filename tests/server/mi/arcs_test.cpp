/*
 * Draws arcs through miPolyArc on a small pixmap and compares the pixels with a geometric model of
 * the line, or with exact boxes where the path is straight. A model gives the depth of a point
 * inside the shape, and pixels within a slack of the outline may go either way. Several tests draw
 * with GXxor on a blank pixmap, so a pixel painted twice cancels out and shows up as missing. The
 * style set in a test holds for its later draws, so loops set again what they vary. One test
 * leaves drawing aside and checks the arc length tables against numerical integration.
 */
#include <algorithm>

#include "server/mi/arcs/arc_lengths.h"
#include "tests/server/mi/canvas.h"

namespace quorix {
namespace {

// Angles are in 64ths of a degree, so a full turn is 23040 and still fits 16 bits.
constexpr int16_t kTurn = 360 * 64;

class WideArcs : public Canvas {
 protected:
  wire::Arc anyArc(int smallest) {
    return {pick(-5, 20),
            pick(-5, 20),
            Saturate<uint16_t>(pick(smallest, 55)),
            Saturate<uint16_t>(pick(smallest, 55)),
            pick(-kTurn, kTurn),
            pick(-kTurn, kTurn)};
  }
};

// What lies within half a line width of the arc's centre line.
Shape AroundArc(const wire::Arc& arc, int lineWidth) {
  // Distance is measured to the nearest sample, not to the curve between samples. A circle 55
  // pixels across has them about 0.43 apart, which at half a pixel from the line adds less than
  // 0.05 to the distance, within the slack the tests allow.
  constexpr int kSamples = 400;
  std::vector<std::pair<double, double>> line;
  for (int i = 0; i <= kSamples; ++i) {
    const double angle = (arc.angle1 + arc.angle2 * i / double{kSamples}) * M_PI / 11520;
    // The angle counts counterclockwise while y grows downward, hence the minus before the sine.
    line.emplace_back(arc.x + (1 + std::cos(angle)) * arc.width / 2, arc.y + (1 - std::sin(angle)) * arc.height / 2);
  }
  return [=](double x, double y) {
    double nearest = INFINITY;
    for (const auto& [px, py] : line) nearest = std::min(nearest, (x - px) * (x - px) + (y - py) * (y - py));
    // Width 0 is the thin line and is modelled as one pixel wide.
    return std::max(lineWidth, 1) / 2.0 - std::sqrt(nearest);
  };
}

TEST_F(WideArcs, whole_ellipses_cover_what_is_within_half_a_line_width_once) {
  style.alu = GXxor;
  for (int round = 0; round < 200; ++round) {
    wire::Arc arc = anyArc(1);
    arc.angle2 = kTurn;
    style.lineWidth = pick(0, 20);
    if (round % 4 == 3) arc.height = arc.width;
    // The half width of 5 exceeds both radii, 4 and 4.5, so no hole may be left in the middle.
    if (round == 0) std::tie(arc.width, arc.height, style.lineWidth) = std::tuple(8, 9, 10);
    // The curve's radius at the ends of the long axis is 5.5 * 5.5 / 12, about 2.5, less than the
    // half width of 4, so the inner edge folds over itself there.
    if (round == 1) std::tie(arc.width, arc.height, style.lineWidth) = std::tuple(24, 11, 8);
    ASSERT_TRUE(Shows(draw(miPolyArc, Arcs{arc}), AroundArc(arc, style.lineWidth), 0.1))
        << arc.width << " x " << arc.height << ", line width " << style.lineWidth;
  }
}

TEST_F(WideArcs, arcs_with_round_caps_cover_what_is_within_half_a_line_width_once) {
  style.alu = GXxor;
  // Round caps are what makes the distance model hold at the ends, since it takes in points around
  // them in all directions.
  style.capStyle = CapRound;
  for (int round = 0; round < 200; ++round) {
    wire::Arc arc = anyArc(8);
    if (round % 4 == 3) arc.height = arc.width;
    // Ten of the rounds flatten the arc to a bar, in turn by width and by height.
    if (round % 20 == 2) (round % 40 == 2 ? arc.width : arc.height) = 0;
    style.lineWidth = pick(2, 12);
    if (round == 0) std::tie(arc, style.lineWidth) = std::pair(wire::Arc{17, 5, 8, 45, 1339, 21351}, 8);
    // A bar that turns back is square where it does so.
    if (arc.width == 0 || arc.height == 0) std::tie(arc.angle1, arc.angle2) = std::pair(500, 5000);
    ASSERT_TRUE(Shows(draw(miPolyArc, Arcs{arc}), AroundArc(arc, style.lineWidth), 0.3))
        << arc.width << " x " << arc.height << " from " << arc.angle1 << " by " << arc.angle2 << ", "
        << style.lineWidth;
  }
}

TEST_F(WideArcs, dashes_are_measured_along_the_curve_and_run_on_into_the_next_arc) {
  constexpr double kRadius = 25;
  style.alu = GXxor;
  style.lineWidth = 4;
  style.dash = {9, 6};
  style.dashOffset = 3;
  for (const int direction : {1, -1}) {
    const auto arc = [direction](int from, int extent) {
      return wire::Arc{
          5, 5, 50, 50, Saturate<int16_t>(direction * from * 64), Saturate<int16_t>(direction * extent * 64)};
    };
    const auto band = [direction](double x, double y, bool gapsToo) {
      // The length along the circle from 0 degrees in the drawing direction, wrapped into one
      // turn. Both arcs together are one path of 270 degrees from there, which is why its end lies
      // at 1.5 * pi * radius.
      const double along = std::fmod(direction * std::atan2(30 - y, x - 30) + 2 * M_PI, 2 * M_PI) * kRadius;
      // The depth inside the nearest dash, whose middle is at 4.5 in a pattern of 15. At the start
      // the offset of 3 gives 4.5 - 1.5 = 3, and 8 pixels on it gives 4.5 - 6.5 = -2, which is 2
      // pixels into the gap.
      const double inDash = 4.5 - std::abs(std::remainder(along + 3 - 4.5, 15));
      return std::min({2 - std::abs(std::hypot(x - 30, y - 30) - kRadius), along, 1.5 * M_PI * kRadius - along,
                       gapsToo ? 2 : inDash});
    };
    // The arc listed first begins where the second ends, so the dashes have to follow the joined
    // path and not the order of the list.
    const Arcs arcs = {arc(100, 170), arc(0, 100)};
    style.lineStyle = LineOnOffDash;
    const Picture dashes = draw(miPolyArc, arcs);
    EXPECT_TRUE(Shows(
        dashes, [&](double x, double y) { return band(x, y, false); }, 0.8));

    style.lineStyle = LineDoubleDash;
    Picture both = draw(miPolyArc, arcs);
    EXPECT_TRUE(Shows(
        both, [&](double x, double y) { return band(x, y, true); }, 0.1));
    // Foreground is 1 and background 2, so the mask drops the gaps and must leave exactly the
    // picture of the on-off dashes.
    for (Pixel& pixel : both) pixel &= style.fgPixel;
    EXPECT_EQ(both, dashes);
  }
}

// Against Simpson's rule over the path's speed, in steps fine enough for the sharpest turn of a needle.
TEST(ArcLengths, lengths_along_an_ellipse_and_the_angles_that_reach_them_are_exact) {
  const auto simpson = [](double a, double b, double radians) {
    // Simpson's rule needs an even number of steps, with weights 4 and 2 alternating between the
    // ends.
    constexpr int kSteps = 400'000;
    const auto speed = [&](double u) { return std::hypot(a * std::sin(u), b * std::cos(u)); };
    const double step = radians / kSteps;
    double sum = speed(0) + speed(radians);
    for (int i = 1; i < kSteps; ++i) sum += (i % 2 == 0 ? 2 : 4) * speed(i * step);
    return sum * step / 3;
  };
  for (const auto& [width, height] : {std::pair(40, 40), std::pair(52, 31), std::pair(31, 52), std::pair(3, 1),
                                      std::pair(1, 2786), std::pair(60000, 1), std::pair(65534, 40000)}) {
    const DashMapRec map(width, height);
    const double quarter = simpson(width * 0.5, height * 0.5, M_PI / 2);
    for (const double angle : {0.0, 0.37, 64.0, 1000.5, 5759.99, 5760.0, 7001.25, 12000.0, 23039.5, -300.75}) {
      // Every other quadrant runs backward, and the length from 0 keeps its sign.
      const double turns = std::floor(angle / 5760), within = angle - turns * 5760;
      const double part = static_cast<int64_t>(turns) % 2 == 0
                              ? simpson(width * 0.5, height * 0.5, within * M_PI / 11520)
                              : quarter - simpson(width * 0.5, height * 0.5, (5760 - within) * M_PI / 11520);
      const double expected = turns * quarter + part;
      const double length = map.angleToLength(angle);
      const double tolerance = 1e-10 * std::max(width, height);
      EXPECT_NEAR(length, expected, tolerance) << width << " x " << height << " at " << angle;
      // Where a needle turns, a pixel's length takes many degrees; what counts is where the angle puts the length.
      const double angleBack = map.lengthToAngle(length);
      EXPECT_NEAR(angleBack, angle, 1e-6) << width << " x " << height << " at " << angle;
      EXPECT_NEAR(map.angleToLength(angleBack), length, tolerance) << width << " x " << height << " at " << angle;
    }
  }
}

// A flat arc is a straight line, along which the dashes are exactly as long as the list says.
TEST_F(WideArcs, dashes_along_flat_arcs_keep_their_lengths_to_the_pixel) {
  // Right along row 10 to (34, 10), then down column 34 to (34, 60).
  const Arcs arcs = {{4, 10, 30, 0, 180 * 64, -180 * 64}, {34, 10, 0, 50, 90 * 64, 180 * 64}};
  style.dash = {5, 3};
  style.dashOffset = 2;
  style.lineStyle = LineOnOffDash;
  for (const uint16_t lineWidth : {0, 1, 3}) {
    style.lineWidth = lineWidth;
    const int half = std::max<int>(lineWidth, 1) / 2;
    std::vector<BoxRec> dashes;
    // A thin path holds the pixel at its end, as a thin line does; a wide one stops short of it.
    for (int along = 0; along < (lineWidth == 0 ? 81 : 80); ++along) {
      // With offset 2 the first dash has pixels 0 to 2 left and the next starts at 6. Pixel 30,
      // the corner, has (30 + 2) % 8 = 0 and starts a dash, so no dash bends and no join has to be
      // modelled.
      if ((along + style.dashOffset) % 8 >= 5) continue;
      if (along < 30) {
        dashes.push_back(ClampedBox(4 + along, 10 - half, 5 + along, 11 + half));
      } else {
        dashes.push_back(ClampedBox(34 - half, along - 20, 35 + half, along - 19));
      }
    }
    EXPECT_EQ(draw(miPolyArc, arcs), PictureOf(dashes)) << lineWidth;
  }
}

TEST_F(WideArcs, arcs_that_meet_are_joined_and_loose_ends_are_capped) {
  // The first arrives at (30, 30) heading left, and the second leaves it heading down.
  const Arcs arcs = {{10, 30, 40, 40, 0, 90 * 64}, {30, 10, 40, 40, 180 * 64, 90 * 64}};
  style.lineWidth = 12;
  const struct {
    uint8_t join;
    Shape corner;
  } cases[] = {
      {JoinMiter, [](double x, double y) { return 6 - std::max(x, y); }},
      {JoinRound, [](double x, double y) { return 6 - std::hypot(x, y); }},
      {JoinBevel, [](double x, double y) { return 6 - x - y; }},
  };
  for (const auto& join : cases) {
    style.joinStyle = join.join;
    // Only the quadrant outside the turn is judged. Elsewhere the depth is 0, which lets a pixel
    // be drawn or not.
    const auto outerCorner = [&](double x, double y) { return x < 30 && y < 30 ? join.corner(30 - x, 30 - y) : 0; };
    EXPECT_TRUE(Shows(draw(miPolyArc, arcs), outerCorner, 0.1));
  }

  style.capStyle = CapProjecting;
  // The arc ends at (30, 30) heading left, so the cap reaches 6 pixels further left and 6 to
  // either side.
  const auto beyondEnd = [](double x, double y) { return x < 30 ? 6 - std::max(30 - x, std::abs(y - 30)) : 0; };
  EXPECT_TRUE(Shows(draw(miPolyArc, Arcs{arcs[0]}), beyondEnd, kExact));
}

TEST_F(WideArcs, an_arc_of_no_extent_is_not_a_circle) {
  style.lineWidth = 3;
  // The start angle is a full turn but the extent is 0, and the two must not be confused.
  const Picture picture = draw(miPolyArc, Arcs{{5, 5, 50, 50, kTurn, 0}});
  EXPECT_LE(std::ranges::count(picture, 1), 3);
}

// As a line of no length does, in a dash and in a gap.
TEST_F(WideArcs, an_on_off_arc_of_no_extent_has_both_its_caps_in_a_dash_and_none_in_a_gap) {
  style.lineWidth = 9;
  style.lineStyle = LineOnOffDash;
  style.dash = {4, 4};
  for (const uint8_t cap : {CapRound, CapProjecting}) {
    style.capStyle = cap;
    style.dashOffset = 1;
    const Picture inDash = draw(miPolyArc, Arcs{{10, 10, 20, 20, 0, 0}});
    const Path point{{30, 20}, {30, 20}};  // The arc's one point, at 0 degrees.
    EXPECT_EQ(inDash,
              draw([&](DrawableRec& drawable, GCRec& gc) { gc.ops->Polylines(drawable, gc, CoordModeOrigin, point); }))
        << int{cap};
    // A 9 by 9 square has 81 pixels, and 69 pixel centres lie within 4.5 of the middle one.
    EXPECT_EQ(std::ranges::count(inDash, 1), cap == CapRound ? 69 : 81) << int{cap};
    style.dashOffset = 5;
    EXPECT_EQ(draw(miPolyArc, Arcs{{10, 10, 20, 20, 0, 0}}), PictureOf({})) << int{cap};
  }
}

TEST_F(WideArcs, the_edge_of_a_huge_ellipse_is_in_its_place) {
  style.lineWidth = 10;
  // The top of these ellipses is at x = -32737 + 32767 = 30 and y = 30. The edge is nearly flat
  // there: 60 pixels to the side, the circle has dropped by only 60 * 60 / 65534, about 0.05.
  for (const wire::Arc arc : Arcs{{-32737, 30, 65534, 65534, 0, kTurn},
                                  {-32737, 30, 65534, 40000, 0, kTurn},
                                  {-32737, 30, 65534, 40000, 64, 10000}}) {
    EXPECT_TRUE(Shows(
        draw(miPolyArc, Arcs{arc}), [](double, double y) { return 5 - std::abs(y - 30); }, 0.1));
  }
}

// Where the line is hundreds of pixels wide, its edge along an ellipse one pixel wide is found by a search
// whose two last guesses can miss by the same amount.
TEST_F(WideArcs, a_very_wide_line_along_a_needle_of_an_ellipse_leaves_no_row_out) {
  style.lineWidth = 763;
  // Both angles are the lowest point, y = -2400 + 2786 = 386, once as a negative angle and once a
  // full turn later.
  for (const int16_t start : {-5760, 17280}) {
    const Picture picture = draw(miPolyArc, Arcs{{5, -2400, 1, 2786, start, 1000}});
    std::vector<bool> rows;
    for (auto row = picture.begin(); row != picture.end(); row += kSide) {
      rows.push_back(std::any_of(row, row + kSide, [](Pixel pixel) { return pixel != 0; }));
    }
    const auto first = std::ranges::find(rows, true);
    ASSERT_NE(first, rows.end()) << start;
    // From the first row with ink down to the last row of the picture there may be no gap.
    EXPECT_TRUE(std::all_of(first, rows.end(), [](bool drawn) { return drawn; })) << start;
  }
}

// The sanitizers are the judges here, with the memory screen's check that every span lies within the drawable.
TEST_F(WideArcs, degenerate_and_extreme_arcs_come_to_an_end) {
  const struct {
    wire::Arc arc;
    uint16_t lineWidth;
  } cases[] = {
      {{5, 5, 40, 1, 100, 9000}, 7},
      {{5, 5, 1, 1, 100, -9000}, 30},
      {{5, 5, 0, 0, 32767, 32767}, 3},
      {{5, -1393, 1, 2786, 0, 20000}, 763},
      {{5, -30, 1, 2786, -32768, kTurn}, 763},
      {{-32768, -32768, 65535, 65535, 32767, -32768}, 1},
      {{-32768, 32767, 65535, 3, 0, 300}, 65535},
      {{20, 20, 30, 9, 0, 20000}, 65535},
  };
  style.alu = GXxor;
  for (const auto& extreme : cases) {
    style.lineWidth = extreme.lineWidth;
    // The style itself is the loop counter and also picks the cap, so solid, on-off and double
    // dashes go with butt, round and projecting caps. It ends past the last style and must be set
    // again before further drawing.
    for (style.lineStyle = LineSolid; style.lineStyle <= LineDoubleDash; ++style.lineStyle) {
      style.capStyle = CapButt + style.lineStyle;
      draw(miPolyArc, Arcs{extreme.arc, extreme.arc});
    }
  }
  style.lineStyle = LineOnOffDash;
  style.lineWidth = 1;
  style.dash = {1, 1};
  // Each outline is about 206,000 pixels long, so the pattern of single pixels runs on for over
  // 500 million. None of it touches the picture.
  EXPECT_EQ(draw(miPolyArc, Arcs(2700, {-32768, -32768, 65535, 65535, 0, kTurn})), PictureOf({}));
}

}  // namespace
}  // namespace quorix
