/*
 * Checks thin, wide and dashed lines against hand-made pictures and against shapes computed from
 * the path. Segment measures how deep a point lies in one straight stretch, JoinDepth() does so
 * for the patch at a corner, and SolidPath() takes the greatest depth over the whole path; a
 * positive depth is inside. Most tests go through drawPath(), where the style's width and dashes
 * select the line code. Comparing GXxor with GXcopy, or with a known picture, shows whether a
 * pixel was touched twice.
 */
#include <algorithm>

#include "tests/server/mi/canvas.h"

namespace quorix {
namespace {

class Lines : public Canvas {
 protected:
  Picture drawPath(const Path& path, uint8_t mode = CoordModeOrigin) {
    return draw([&](DrawableRec& drawable, GCRec& gc) { gc.ops->Polylines(drawable, gc, mode, path); });
  }

  // No point repeats the one before it.
  Path anyPath(size_t count) {
    Path path;
    // Neighbouring points must differ because Segment divides by the distance between them.
    while (path.size() < count) {
      const DDXPointRec point{pick(-10, kSide + 10), pick(-10, kSide + 10)};
      if (path.empty() || point.x != path.back().x || point.y != path.back().y) path.push_back(point);
    }
    return path;
  }
};

// A directed line with a unit direction. The two ends must not coincide, or the length is 0 and
// the direction undefined.
struct Segment {
  Segment(DDXPointRec from, DDXPointRec to)
      : x(from.x),
        y(from.y),
        length(std::hypot(to.x - x, to.y - y)),
        dx((to.x - x) / length),
        dy((to.y - y) / length) {}

  // Distance from the start, measured in the direction of the line; negative behind the start.
  double along(double px, double py) const { return (px - x) * dx + (py - y) * dy; }
  // Signed distance from the line. For a line running right it is positive above, since y grows
  // downwards.
  double across(double px, double py) const { return (px - x) * dy - (py - y) * dx; }

  // The stretch from `start` to `end`, with caps.
  double depth(double px, double py, double start, double end, double half, uint8_t cap) const {
    const double within = std::min(along(px, py) - start, end - along(px, py));
    if (cap == CapRound) return half - std::hypot(std::min(within, 0.0), across(px, py));
    return std::min(half - std::abs(across(px, py)), within + (cap == CapProjecting ? half : 0));
  }

  // Members are initialised in this order, so length has to stand after x and y and before dx and
  // dy, which divide by it.
  double x, y, length, dx, dy;
};

// Depth in the patch that fills the outer side of the corner where `in` ends and `out` starts.
double JoinDepth(const Segment& in, const Segment& out, double x, double y, double half, uint8_t join) {
  if (join == JoinRound) return half - std::hypot(x - out.x, y - out.y);
  const double cross = in.dx * out.dy - in.dy * out.dx;
  // Parallel segments, straight on or doubling back, have no outer side, so the point is reported
  // as outside.
  if (std::abs(cross) < 1e-12) return -half;
  // Makes the distances below positive on the outer side. Going right and then down, cross is 1
  // and the outer side is above and to the right.
  const double outward = cross > 0 ? 1 : -1;
  // Limits the patch to points past the end of one segment and before the start of the other, the
  // part that neither segment covers.
  const double wedge = std::min(in.along(x, y) - in.length, -out.along(x, y));
  const double first = outward * in.across(x, y), second = outward * out.across(x, y);
  // From cos(t / 2) = sqrt((1 + cos t) / 2), where t is the angle of the turn.
  const double halfTurnCosine = std::sqrt((1 + in.dx * out.dx + in.dy * out.dy) / 2);
  // The cosine of half the turn is the sine of half the angle between the segments, so corners of
  // 11 degrees or less are bevelled even when a mitre is asked for.
  if (join == JoinMiter && halfTurnCosine > std::sin(5.5 * M_PI / 180))
    return std::min({wedge, half - first, half - second});
  // The bevel's edge lies half * halfTurnCosine from the corner, measured along the bisector: for
  // a right angle and half = 2, about 1.41.
  return std::min(wedge, half * halfTurnCosine - (first + second) / (2 * halfTurnCosine));
}

// The union of all segments, joins and caps, as the maximum of their depths. Needs at least one
// point.
Shape SolidPath(const Path& path, const GCState& style) {
  return [=](double x, double y) {
    const double half = style.lineWidth / 2.0;
    // A path that returns to its first point gets a join there instead of two caps.
    const bool closed = path.front().x == path.back().x && path.front().y == path.back().y;
    const size_t count = path.size() - 1;
    double depth = -kSide;
    for (size_t i = 0; i < count; ++i) {
      const Segment segment(path[i], path[i + 1]);
      const bool first = i == 0 && !closed, last = i + 1 == count && !closed;
      const double overhang = style.capStyle == CapProjecting ? half : 0;
      // Only the outer ends of an open path are lengthened; inner ends stay flat and leave the
      // corner to JoinDepth().
      depth = std::max(
          depth, segment.depth(x, y, first ? -overhang : 0, segment.length + (last ? overhang : 0), half, CapButt));
      if (style.capStyle == CapRound && first) depth = std::max(depth, half - std::hypot(x - path[i].x, y - path[i].y));
      if (style.capStyle == CapRound && last)
        depth = std::max(depth, half - std::hypot(x - path[count].x, y - path[count].y));
      // After the last segment of an open path there is no corner, and path[i + 2] would be past
      // the end.
      if (last) break;
      // The index wraps on a closed path: with four points and i = 2, the next segment runs from
      // path[3], which equals path[0], to path[1].
      const Segment next(path[i + 1], path[(i + 1) % count + 1]);
      depth = std::max(depth, JoinDepth(segment, next, x, y, half, style.joinStyle));
    }
    return depth;
  };
}

TEST_F(Lines, known_lines_cover_known_pixels) {
  // Boxes leave out their right and bottom edges. In the first case the line is at y = 0.5 for x =
  // 1 and at 1.5 for x = 3, and both halves go to the larger y.
  const struct {
    uint16_t width;
    uint8_t cap;
    Path path;
    std::vector<BoxRec> boxes;
  } cases[] = {
      {0, CapButt, {{0, 0}, {4, 2}}, {{0, 0, 1, 1}, {1, 1, 3, 2}, {3, 2, 5, 3}}},
      {0, CapButt, {{0, 0}, {2, 4}}, {{0, 0, 1, 1}, {1, 1, 2, 3}, {2, 3, 3, 5}}},
      {0, CapNotLast, {{5, 0}, {0, 0}}, {{1, 0, 6, 1}}},
      {0, CapButt, {{3, 3}}, {}},
      {0, CapButt, {{3, 3}, {3, 3}}, {{3, 3, 4, 4}}},
      {0, CapButt, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}, {{1, 1, 3, 3}}},
      {0, CapButt, {{-32768, 7}, {32767, 7}}, {{0, 7, kSide, 8}}},
      {4, CapButt, {{10, 10}, {20, 10}}, {{10, 8, 20, 12}}},
      {4, CapProjecting, {{20, 10}, {10, 10}}, {{8, 8, 22, 12}}},
      {4, CapButt, {{9, 9}}, {}},
      {3, CapProjecting, {{9, 9}}, {{8, 8, 11, 11}}},
      {1, CapRound, {{9, 9}}, {{9, 9, 10, 10}}},
      {2, CapRound, {{9, 9}}, {{9, 8, 10, 9}, {8, 9, 10, 10}}},
      {4, CapRound, {{9, 9}}, {{9, 7, 10, 8}, {8, 8, 11, 11}, {7, 9, 8, 10}}},
      {5, CapRound, {{9, 9}}, {{8, 7, 11, 12}, {7, 8, 12, 11}}},
  };
  style.alu = GXxor;
  for (const auto& line : cases) {
    style.lineWidth = line.width;
    style.capStyle = line.cap;
    EXPECT_EQ(drawPath(line.path), PictureOf(line.boxes)) << "case " << &line - cases;
  }
}

TEST_F(Lines, a_thin_line_stays_by_the_true_line_and_is_the_same_both_ways) {
  for (int round = 0; round < 200; ++round) {
    const Path path = anyPath(2);
    const Picture picture = drawPath(path);
    const Segment line(path[0], path[1]);
    // Half a pixel along the minor axis, turned into a distance at right angles to the line: 0.5
    // for a level line, about 0.35 for a diagonal one.
    const double half = 0.5 * std::max(std::abs(line.dx), std::abs(line.dy));
    const auto nearest = [&](double x, double y) { return line.depth(x, y, 0, line.length, half, CapProjecting); };
    ASSERT_TRUE(Shows(picture, nearest, kExact));
    // An offset, not a point: in CoordModePrevious it leads from path[1] back to path[0].
    const DDXPointRec back{Saturate<int16_t>(path[0].x - path[1].x), Saturate<int16_t>(path[0].y - path[1].y)};
    ASSERT_EQ(drawPath({path[1], back}, CoordModePrevious), picture);
  }
}

TEST_F(Lines, wide_paths_cover_their_segments_joins_and_caps) {
  for (int round = 0; round < 400; ++round) {
    style.lineWidth = round % 40 == 0 ? pick(513, 600) : pick(1, 16);
    style.capStyle = pick(CapButt, CapProjecting);
    style.joinStyle = pick(JoinMiter, JoinBevel);
    Path path = anyPath(pick(2, 4));
    // Starts left of the drawable and leads away from it, so only a cap more than 250 pixels deep
    // can reach in.
    if (style.lineWidth > 500) path = {{-250, 20}, {-600, pick(-300, 300)}};
    if (round % 4 == 1 && path.size() > 2) path.push_back(path.front());
    ASSERT_TRUE(Shows(drawPath(path), SolidPath(path, style), 0.01)) << "round " << round;
  }
}

TEST_F(Lines, dashes_fall_where_the_pattern_says_however_far_off_the_line_starts) {
  for (int round = 0; round < 200; ++round) {
    const int on = pick(1, 12), off = pick(1, 12);
    style.dash = {Saturate<uint8_t>(on), Saturate<uint8_t>(off)};
    style.dashOffset = pick(0, 40);
    style.lineStyle = LineOnOffDash;
    style.lineWidth = pick(0, 9);
    style.capStyle = pick(CapButt, CapProjecting);
    const int dx = round % 5 == 0 ? 0 : pick(-30000, 30000), dy = round % 5 == 1 ? 0 : pick(-30000, 30000);
    // The ends lie opposite each other around (30, 30), so the line crosses the drawable however
    // far off it starts.
    const Path path = {{Saturate<int16_t>(30 - dx), Saturate<int16_t>(30 - dy)},
                       {Saturate<int16_t>(30 + dx), Saturate<int16_t>(30 + dy)}};
    const Segment line(path[0], path[1]);
    const auto dashes = [&](double x, double y) {
      // Start of the dash whose period holds the point. With 3 on, 2 off, an offset of 4 and a
      // point 7 along, it is floor(11 / 5) * 5 - 4 = 6.
      const double nearest =
          std::floor((line.along(x, y) + style.dashOffset) / (on + off)) * (on + off) - style.dashOffset;
      const auto dash = [&](double start) {
        return line.depth(x, y, start, start + on, std::max<int>(style.lineWidth, 1) / 2.0, style.capStyle);
      };
      // A point in the gap may be covered by the cap of the dash before it or of the one after it.
      return std::max(dash(nearest), dash(nearest + on + off));
    };
    // A round cap may gain the pixel that it only touches.
    ASSERT_TRUE(Shows(drawPath(path), dashes, style.capStyle == CapRound ? 0.5 : 0.001)) << "round " << round;
  }
}

TEST_F(Lines, the_pattern_runs_on_round_corners_and_double_dashes_fill_the_gaps) {
  const Path path = {{10, 10}, {20, 10}, {20, 20}};
  style.lineWidth = 2;
  style.lineStyle = LineOnOffDash;
  // Dashes cover 0 to 4, 8 to 12 and 16 to 20 along the path; the corner at 10 falls inside the
  // second, which is therefore joined there.
  Picture expected = PictureOf({{10, 9, 14, 11}, {18, 9, 21, 11}, {19, 11, 21, 12}, {19, 16, 21, 20}});
  EXPECT_EQ(drawPath(path), expected);

  style.lineStyle = LineDoubleDash;
  const Picture gaps = PictureOf({{14, 9, 18, 11}, {19, 12, 21, 16}});
  // Adding is enough because gaps and dashes share no pixel.
  for (size_t i = 0; i < gaps.size(); ++i) expected[i] += gaps[i] * style.bgPixel;
  for (const uint8_t function : {GXcopy, GXxor}) {
    style.alu = function;
    EXPECT_EQ(drawPath(path), expected);
  }
}

TEST_F(Lines, a_thin_double_dashed_line_with_a_tile_is_drawn) {
  style.lineStyle = LineDoubleDash;
  style.fillStyle = FillTiled;
  style.tile.pixmap = TheScreen().CreatePixmap(TheScreen(), 1, 1, 8);
  PixelAt(*style.tile.pixmap, 0, 0) = 1;
  EXPECT_EQ(drawPath({{5, 5}, {25, 5}}), PictureOf({{5, 5, 25, 6}}));
}

TEST_F(Lines, a_closed_path_that_ends_in_a_gap_gets_a_projecting_cap_behind_its_start) {
  style.lineStyle = LineOnOffDash;
  style.capStyle = CapProjecting;
  style.lineWidth = 6;
  // The paths are at most about 41 long, so the one dash of 5 is followed by a gap up to the end.
  style.dash = {5, 255};
  const Path ends = {{50, 30}, {10, 30}, {30, 50}, {30, 10}, {47, 41}, {13, 41}, {47, 19}, {13, 19}};
  for (const DDXPointRec end : ends) {
    const Segment line({30, 30}, end);
    const auto dash = [&](double x, double y) { return line.depth(x, y, 0, 5, 3, CapProjecting); };
    EXPECT_TRUE(Shows(drawPath({{30, 30}, end, {30, 30}}), dash, kExact));
  }
}

TEST_F(Lines, no_pixel_of_a_path_is_drawn_twice) {
  for (int round = 0; round < 150; ++round) {
    style.lineWidth = pick(1, 12);
    style.lineStyle = pick(LineSolid, LineOnOffDash);
    style.capStyle = pick(CapButt, CapProjecting);
    style.joinStyle = pick(JoinMiter, JoinBevel);
    const Path path = anyPath(round == 0 ? 1000 : pick(3, 6));
    style.alu = GXcopy;
    const Picture copied = drawPath(path);
    style.alu = GXxor;
    // The two functions give the same picture only if each pixel is drawn at most once.
    ASSERT_EQ(drawPath(path), copied) << "round " << round;
  }
}

TEST_F(Lines, the_bars_of_a_mitred_rectangle_do_not_overlap_however_many_come_at_once) {
  style.alu = GXxor;
  style.lineWidth = 4;
  // The second rectangle is narrower than the line, so its bars close up into one box; the third
  // has no height and becomes a single bar.
  const std::vector<wire::Rectangle> rectangles = {{10, 10, 20, 20}, {40, 10, 3, 20}, {10, 50, 9, 0}};
  const Picture bars = PictureOf(
      {{8, 8, 32, 12}, {8, 12, 12, 28}, {28, 12, 32, 28}, {8, 28, 32, 32}, {38, 8, 45, 32}, {10, 48, 19, 52}});
  EXPECT_EQ(draw(miPolyRectangle, rectangles), bars);

  // The copies lie on top of one another and would cancel out under GXxor.
  style.alu = GXcopy;
  std::vector<wire::Rectangle> many;
  for (int copy = 0; copy < 1000; ++copy) many.insert(many.end(), rectangles.begin(), rectangles.end());
  EXPECT_EQ(draw(miPolyRectangle, many), bars);
}

TEST_F(Lines, the_widest_line_between_the_farthest_points_covers_the_drawable) {
  const Path path = {{-32768, -32768}, {32767, 32767}, {32767, -32768}, {-32768, 32767}};
  style.lineWidth = 65535;
  style.dash = {1, 1};
  // With equal colours, the double-dashed line must look like the solid one.
  style.bgPixel = style.fgPixel;
  style.alu = GXxor;
  for (style.lineStyle = LineSolid; style.lineStyle <= LineDoubleDash; ++style.lineStyle) {
    for (style.joinStyle = JoinMiter; style.joinStyle <= JoinBevel; ++style.joinStyle) {
      style.capStyle = style.joinStyle == JoinRound ? CapRound : CapProjecting;
      EXPECT_EQ(drawPath(path), PictureOf({{0, 0, kSide, kSide}}));
    }
  }
}

}  // namespace
}  // namespace quorix
