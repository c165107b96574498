/*
 * Draws random lines, polygons, pens, ellipses and pies on a small monochrome canvas and compares
 * every pixel with a slow geometric model. The fixture sets up exclusive or and no pen; a test
 * draws, then calls take(), which returns the pixels and blackens the canvas for the next round.
 * Sampled() turns a mathematical test for "inside" into the expected pixels. A fixed seed starts
 * the random shapes.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/platform/gdi/canvas.h"

namespace win16 {
namespace {

constexpr int kSide = 24;

// Everything is drawn with exclusive or, so a pixel painted twice shows up as missing.
class Shapes : public testing::Test {
 protected:
  static void SetUpTestSuite() { OpenDisplay(8, 8, 24); }
  Shapes() {
    SetROP2(canvas, R2_XORPEN);
    SelectObject(canvas, GetStockObject(NULL_PEN));
  }

  POINT somewhere() { return {RandomIn(random, -8, kSide + 8), RandomIn(random, -8, kSide + 8)}; }
  // The pen's owner ends with this statement while the pen is still selected, so the context has
  // to go on drawing with it.
  void usePen(int style, int width) { SelectObject(canvas, Owned(CreatePen(style, width, kWhite))); }

  // Clearing is part of reading: under exclusive or, pixels left from one round would be inverted
  // by the next.
  Pixels take() {
    const Pixels drawn = canvas.read();
    PatBlt(canvas, 0, 0, kSide, kSide, BLACKNESS);
    return drawn;
  }

  // The pixel-centre rule: sample a hair to the right of the centre, and a far thinner hair below.
  static Pixels Sampled(const std::function<bool(double, double)>& inside) {
    // The tiny offsets settle ties when an edge runs exactly through pixel centres: a pixel on a
    // left or top edge is inside, one on a right or bottom edge is not. Between x = 1 and x = 4,
    // columns 1, 2 and 3 are inside.
    Pixels pixels{{kSide, kSide}};
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) pixels.at(x, y) = inside(x + 1e-6, y + 1e-9);
    }
    return pixels;
  }

  Canvas canvas{kSide, kSide, 1};
  std::mt19937 random{3};
};

TEST_F(Shapes, a_clipped_thin_line_has_the_pixels_of_the_whole_line_stepped_from_its_start) {
  usePen(PS_SOLID, 0);
  const Region clip = Region({0, 0, kSide, kSide}) - RECT{6, 5, 11, 13};
  SelectClipRegion(canvas, clip);
  for (int round = 0; round < 3000; ++round) {
    const POINT from = somewhere(), to = somewhere();
    const int dx = to.x - from.x, dy = to.y - from.y, stepX = (dx > 0) - (dx < 0), stepY = (dy > 0) - (dy < 0);
    const bool level = std::abs(dy) < std::abs(dx);
    const int major = std::abs(level ? dx : dy), minor = std::abs(level ? dy : dx);
    Pixels expected{{kSide, kSide}};
    POINT p = from;
    // The last point is left out. From (0, 0) to (4, 2) the error starts at 2 * 2 - 4 = 0, and the
    // pixels are (0, 0), (1, 1), (2, 1) and (3, 2). An error of zero steps diagonally only when
    // the line runs to the right, so a line and its reverse can differ.
    for (int step = 0, error = 2 * minor - major; step < major; ++step) {
      // The clip lies within the canvas, so this test also keeps the index in range for points
      // outside it.
      if (clip.contains(p)) expected.at(p.x, p.y) = 1;
      const bool diagonal = dx > 0 ? error >= 0 : error > 0;
      p = {p.x + (level || diagonal ? stepX : 0), p.y + (!level || diagonal ? stepY : 0)};
      error += 2 * minor - (diagonal ? 2 * major : 0);
    }
    Polyline(canvas, std::array{from, to});
    ASSERT_EQ(take(), expected) << from.x << "," << from.y << " to " << to.x << "," << to.y;
  }
}

TEST_F(Shapes, dashes_keep_their_phase_when_clipped_and_gaps_follow_the_background_mode) {
  usePen(PS_DASHDOT, 0);
  SetBkMode(canvas, TRANSPARENT);
  // The line starts two pixels left of the canvas. Its pattern is 9 on, 6 off, 3 on, 6 off, so 7
  // pixels of the first dash remain visible and the next dash begins at column 22.
  Polyline(canvas, std::array<POINT, 2>{{{-2, 0}, {kSide, 0}}});
  SetBkMode(canvas, OPAQUE);
  Polyline(canvas, std::array<POINT, 2>{{{-2, 1}, {kSide, 1}}});
  EXPECT_EQ(canvas.picture()[0], "#######......###......##");
  EXPECT_EQ(canvas.picture()[1], std::string(kSide, '#'));
}

TEST_F(Shapes, polygons_follow_the_pixel_centre_rule_in_both_fill_modes) {
  for (int round = 0; round < 400; ++round) {
    std::vector<POINT> points(6);
    std::ranges::generate(points, [&] { return somewhere(); });
    SetPolyFillMode(canvas, round % 2 ? WINDING : ALTERNATE);
    Polygon(canvas, points);
    ASSERT_EQ(take(), Sampled([&](double x, double y) {
                int winding = 0;
                for (size_t nth = 0; nth < points.size(); ++nth) {
                  const POINT a = points[nth], b = points[(nth + 1) % points.size()];
                  // Counts the edges crossed to the left of the sample, signed by direction. The
                  // first condition admits only edges with ends on different sides of y, so the
                  // division is never by zero.
                  if ((a.y < y) != (b.y < y) && a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y) < x)
                    winding += a.y < y ? 1 : -1;
                }
                return round % 2 ? winding != 0 : winding % 2 != 0;
              }));
  }
}

TEST_F(Shapes, a_wide_pen_paints_once_each_pixel_within_half_its_width_of_the_path) {
  for (int round = 0; round < 600; ++round) {
    const int width = RandomIn(random, 2, 11);
    const std::array path = {somewhere(), somewhere(), somewhere()};
    usePen(PS_SOLID, width);
    Polyline(canvas, path);
    const auto near = [width](POINT a, POINT b, double x, double y) {
      const double dx = b.x - a.x, dy = b.y - a.y;
      // Clamping to the ends of the segment gives the pen round ends, and a segment of no length
      // is treated as a point to avoid dividing zero by zero. On a long vertical line, width 4
      // covers four columns, from x - 2 to x + 1, since the sample is shifted slightly to the
      // right.
      const double t = a == b ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(x - a.x - t * dx, y - a.y - t * dy) < width / 2.0;
    };
    ASSERT_EQ(take(),
              Sampled([&](double x, double y) { return near(path[0], path[1], x, y) || near(path[1], path[2], x, y); }))
        << "round " << round;
  }
}

TEST_F(Shapes, whole_ellipses_follow_the_pixel_centre_rule_and_complementary_pies_and_chords_add_up_to_them) {
  for (int round = 0; round < 400; ++round) {
    const RECT box{RandomIn(random, -4, 9), RandomIn(random, -4, 9), RandomIn(random, 10, 28),
                   RandomIn(random, 10, 28)};
    const Pixels whole = Sampled([&](double x, double y) {
      return std::hypot((2 * x - box.left - box.right) / box.width(), (2 * y - box.top - box.bottom) / box.height()) <
             1;
    });
    // The points lie beyond the box on opposite sides. Equal points mean the whole ellipse, while
    // a to b and b to a are complementary parts. Under exclusive or, a pixel claimed by both parts
    // or by neither would be missing from the sum.
    const POINT a{100, RandomIn(random, -200, 200)}, b{-100, RandomIn(random, -200, 200)};
    const auto draw = round % 2 ? Pie : Chord;
    draw(canvas, box, a, a);
    ASSERT_EQ(take(), whole);
    draw(canvas, box, a, b);
    draw(canvas, box, b, a);
    ASSERT_EQ(take(), whole);
  }
}

TEST_F(Shapes, pies_by_angle_hold_the_pixels_whose_centres_they_hold_and_chords_by_angle_add_up_to_the_ellipse) {
  for (int round = 0; round < 400; ++round) {
    const RECT box{RandomIn(random, -4, 9), RandomIn(random, -4, 9), RandomIn(random, 10, 28),
                   RandomIn(random, 10, 28)};
    const double start = RandomIn(random, -720, 720) + RandomIn(random, 0, 63) / 64.0;
    // The fraction is never zero, so the sweep is neither nothing nor a full turn.
    const double sweep = RandomIn(random, -359, 359) + RandomIn(random, 1, 63) / 64.0;
    // A negative sweep is turned into a positive one from its other end: start 45 with sweep -90
    // becomes first -45 with extent 90.
    const double first = (sweep < 0 ? start + sweep : start) * std::numbers::pi / 180, extent = std::abs(sweep);
    const auto inEllipse = [&](double x, double y) {
      return std::hypot((2 * x - box.left - box.right) / box.width(), (2 * y - box.top - box.bottom) / box.height()) <
             1;
    };
    // Angles are those of the circle that the ellipse is a stretching of.
    const auto inPie = [&](double x, double y) {
      const double angle =
          std::atan2((box.top + box.bottom - 2 * y) / box.height(), (2 * x - box.left - box.right) / box.width());
      // Measures the distance from the middle of the sweep. Half of an extent of 90 degrees is 90
      // / 360 * pi, a quarter of pi, and remainder() brings the difference to within half a turn,
      // whatever multiple of 360 the start holds.
      return inEllipse(x, y) && std::abs(std::remainder(angle - first - extent / 360 * std::numbers::pi,
                                                        2 * std::numbers::pi)) <= extent / 360 * std::numbers::pi;
    };
    AnglePie(canvas, box, start, sweep);
    ASSERT_EQ(take(), Sampled(inPie)) << "round " << round;
    AngleChord(canvas, box, start, sweep);
    AngleChord(canvas, box, start + sweep, (sweep < 0 ? -360 : 360) - sweep);
    ASSERT_EQ(take(), Sampled(inEllipse)) << "round " << round;
  }
}

TEST_F(Shapes, arcs_touch_their_box_and_run_counterclockwise) {
  const Canvas small(21, 7, 1);
  SelectObject(small, GetStockObject(WHITE_PEN));
  SetROP2(small, R2_XORPEN);
  Arc(small, {0, 0, 6, 6}, {}, {});
  // From the right of the centre to above it, counterclockwise, is the upper right quarter. The
  // pie below runs from beneath its centre to the right and so fills the lower right one.
  Arc(small, {7, 0, 13, 6}, {50, 3}, {10, -50});
  SelectObject(small, GetStockObject(NULL_PEN));
  Pie(small, {14, 0, 20, 6}, {17, 50}, {50, 3});
  EXPECT_EQ(small.picture(), (std::vector<std::string>{"..###.....##.........",  //
                                                       ".#...#......#........",  //
                                                       "#.....#......#.......",  //
                                                       "#.....#......#...###.",  //
                                                       "#.....#..........###.",  //
                                                       ".#...#...........###.",  //
                                                       "..###................"}));
}

TEST_F(Shapes, a_wide_arc_stays_on_the_ring_of_its_circle) {
  usePen(PS_SOLID, 3);
  Arc(canvas, {3, 3, 21, 21}, {}, {});
  const Pixels ring = take();
  EXPECT_EQ(ring, Sampled([](double x, double y) { return std::abs(std::hypot(x - 12, y - 12) - 9) < 1.5; }));
  Arc(canvas, {3, 3, 21, 21}, {50, 12}, {-50, 12});
  const Pixels upper = take();
  // The arc ends on row 12, but the wide pen is round there, so pixels on row 13 are painted too.
  EXPECT_TRUE(upper.at(12, 3) && upper.at(3, 13) && upper.at(21, 13) && !upper.at(12, 21) && !upper.at(12, 12));
}

TEST_F(Shapes, a_rectangle_without_a_pen_is_one_pixel_smaller) {
  Rectangle(canvas, {1, 1, 5, 4});
  EXPECT_EQ(take(), Sampled([](double x, double y) { return x > 1 && x < 4 && y > 1 && y < 3; }));
}

TEST_F(Shapes, extreme_coordinates_are_safe) {
  // The pixels of these calls are not compared; they only have to return. A box from -INT_MAX to
  // INT_MAX has a width that does not fit an int. The fill after the loop shows that the canvas
  // still works.
  for (const int far : {32767, INT_MAX}) {
    for (const int width : {0, 65535}) {
      usePen(PS_DOT, width);
      const std::array<POINT, 3> corners = {{{-far, -far}, {far, -far + 1}, {3, far}}};
      Polygon(canvas, corners);
      Chord(canvas, {-far, -far, far, 9}, corners[0], corners[2]);
      Pie(canvas, {-far, -far, far, far}, corners[1], corners[0]);
      AngleChord(canvas, {-far, -far, far, 9}, -30.5, 100);
      AnglePie(canvas, {-far, -far, far, far}, 10.25, 300);
      BitBlt(canvas, -far, -far, far, far, canvas, far, far, SRCINVERT);
      StretchBlt(canvas, -9, -9, far, far, canvas, -far, -far, far, far, SRCCOPY);
    }
  }
  PatBlt(canvas, -32768, -32768, 65535, 65535, WHITENESS);
  EXPECT_EQ(take(), Sampled([](double, double) { return true; }));
}

}  // namespace
}  // namespace win16
