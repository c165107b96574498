/*
 * Checks the window tree's clip lists, visibility, painted pixels and exposures against a simple
 * model that finds the window showing at a point by walking the tree. Random changes are applied
 * one at a time, and after each one every pixel of the screen is compared with the model.
 * Exposures are checked against the clip lists saved just before the change. Further tests fix
 * single cases: a very deep tree, the origin of a border tile, and what a copy exposes.
 */
#include "server/dix/graphics/gc.h"
#include "server/mi/windows/exposures.h"
#include "tests/server/mi/desktop.h"

namespace quorix {
namespace {

// The right and bottom edges are outside: a box from 5 to 15 holds 5 but not 15, so boxes that
// touch share no point.
bool Holds(BoxRec box, int x, int y) { return box.x1 <= x && x < box.x2 && box.y1 <= y && y < box.y2; }

// The window whose inside or border shows at a point.
const WindowRec& WindowAt(const WindowRec& window, int x, int y) {
  // A point in the border is settled before the children are asked, since children show only
  // within the inside of their parent.
  if (!Holds(window.insideBox(), x, y)) return window;
  // Siblings run from the top of the stack down, so the first mapped one that holds the point
  // hides the rest.
  for (const WindowRec* child = window.firstChild; child; child = child->nextSib) {
    if (child->mapped && Holds(child->borderBox(), x, y)) return WindowAt(*child, x, y);
  }
  return window;
}

// Counts the points where the window or a descendant shows and compares them with the area of its
// whole border box. Parts beyond the screen are never counted, so a window that sticks out is
// partially obscured at best.
uint8_t VisibilityOf(const WindowRec& window) {
  if (!window.viewable) return VisibilityNotViewable;
  int shown = 0;
  for (int i = 0; i < kSide * kSide; ++i) {
    const WindowRec& there = WindowAt(RootWindow(), i % kSide, i / kSide);
    shown += &there == &window || IsParent(window, there);
  }
  if (shown == 0) return VisibilityFullyObscured;
  return shown == window.borderBox().width() * window.borderBox().height() ? VisibilityUnobscured
                                                                           : VisibilityPartiallyObscured;
}

class Windows : public Desktop {
 protected:
  // Random changes to `total` windows, of which the first `ofRoot` are children of the root and the rest children of
  // any earlier one.
  void changeAtRandom(int total, int ofRoot, int rounds) {
    for (int count = 0; count < total; ++count) {
      const int x = pick(-4, 20), y = pick(-4, 20);
      // Index 0 is the root, and after `count` creations the indices 1 to `count` exist, so a
      // parent always precedes its child.
      create(windows()[count < ofRoot ? 0 : pick(1, count)], ClampedBox(x, y, x + pick(5, 35), y + pick(5, 35)),
             pick(0, 2));
    }
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
      std::vector<RegionRec> oldClips;
      // Clips are kept relative to the window's own origin, so a move by itself uncovers nothing:
      // only places of the window that did not show before count as exposed.
      for (const WindowRec& window : windows()) oldClips.push_back(Translated(window.clipList, -window.x, -window.y));
      WindowRec& chosen = windows()[pick(1, total)];
      const int action = pick(0, 5);
      if (!chosen.mapped) {
        map(chosen);
      } else if (action < 2) {
        // Of the six equally likely actions one unmaps, one raises and four move.
        action == 0 ? unmap(chosen) : raise(chosen);
      } else {
        move(chosen, pick(-4, 4), pick(-4, 4));
      }

      for (int i = 0; i < kSide * kSide; ++i) {
        const int x = i % kSide, y = i / kSide;
        const WindowRec& there = WindowAt(root(), x, y);
        const bool inside = Holds(there.insideBox(), x, y);
        ASSERT_EQ(PixelAt(root(), x, y), (inside ? there.background : there.border).pixel) << "round " << round;
        for (const WindowRec& window : windows()) {
          // A border point lies in no window's clip list, and an inside point in exactly one.
          ASSERT_EQ(miPointInRegion(window.clipList, x, y).has_value(), inside && &window == &there)
              << "round " << round;
        }
      }
      for (size_t i = 0; const WindowRec& window : windows()) {
        EXPECT_EQ(window.visibility, VisibilityOf(window));
        const RegionRec uncovered = Difference(Translated(window.clipList, -window.x, -window.y), oldClips[i++]);
        EXPECT_TRUE(std::ranges::equal(takeExposed(window).boxes(), uncovered.boxes())) << "round " << round;
      }
    }
  }
};

TEST_F(Windows, clipping_painting_and_exposures_follow_any_change_of_the_tree) { changeAtRandom(9, 4, 200); }

// Enough siblings for the parent to find them through its index.
TEST_F(Windows, clipping_painting_and_exposures_follow_any_change_among_many_siblings) { changeAtRandom(50, 48, 80); }

TEST_F(Windows, a_very_deep_tree_of_parent_relative_windows_shows_the_top_ones_background) {
  WindowRec& top = create(root(), {5, 5, 20, 20});
  WindowRec* deepest = &top;
  for (int depth = 0; depth < 50000; ++depth) {
    deepest = &create(*deepest, {0, 0, 10, 10});
    // The flag is set directly, so the whole chain becomes viewable in the single map of the top
    // window, which must then cope with 50000 levels.
    deepest->mapped = true;
    deepest->backgroundState = BackgroundState::ParentRelative;
  }
  map(top);
  EXPECT_EQ(deepest->clipList.extents, (BoxRec{5, 5, 15, 15}));
  EXPECT_EQ(PixelsOf(*deepest), std::vector<Pixel>(100, top.background.pixel));
  // The first child covers the top window's corner, so that point has left the top window's own
  // clip list.
  EXPECT_FALSE(miPointInRegion(top.clipList, 5, 5));
}

TEST_F(Windows, a_tiled_border_starts_at_the_window_wherever_that_is) {
  WindowRec& window = create(root(), {10, 11, 20, 20}, 3);
  window.border.pixmap = TheScreen().CreatePixmap(TheScreen(), 3, 3, 8);
  // Only the tile's first pixel is set. Counted from the window, -3 falls on it, as the tile is 3
  // wide; 10 and 11 are no multiples of 3, so a tile counted from the screen's corner would show
  // another pixel.
  PixelAt(*window.border.pixmap, 0, 0) = 77;
  map(window);
  EXPECT_EQ(PixelAt(window, -3, -3), 77u);
}

TEST_F(Windows, a_copy_exposes_and_repaints_what_its_source_lacked) {
  WindowRec& window = create(root(), {4, 4, 60, 60});
  map(window);
  map(create(root(), {9, 9, 14, 14}));
  const auto gc = CreateGC(8);
  ValidateGC(window, *gc);
  const auto exposedBy = [&](CopyGeometry copy) { return gc->ops->CopyArea(window, window, *gc, copy); };

  PixelAt(window, 36, 36) = 99;
  // The sibling at 9 to 14 on the screen covers 5 to 10 of this window, and the copy shifts that
  // gap by 30, to 35 to 40.
  EXPECT_EQ(exposedBy({0, 0, 20, 20, 30, 30}).extents, (BoxRec{35, 35, 40, 40}));
  EXPECT_EQ(PixelAt(window, 36, 36), window.background.pixel);
  // The sibling covers part of the destination here, which exposes nothing; only gaps in the
  // source do.
  EXPECT_TRUE(exposedBy({20, 20, 20, 20, 0, 0}).empty());
  // 32760 + 40 goes past the largest 16-bit coordinate, 32767; the source must count as wholly
  // outside and not wrap round into the window.
  EXPECT_EQ(exposedBy({32760, 0, 40, 1, 0, 20}).extents, (BoxRec{0, 20, 40, 21}));

  for (int16_t x = 0; x < 52; x += 2) map(create(window, ClampedBox(x, 30, x + 1, 31)));
  // The new children changed the window's clip list, so the gc has to be validated again before it
  // copies.
  ValidateGC(window, *gc);
  // The children cover every even x from 0 to 50. A width of 50 meets 25 of them and yields 25
  // boxes; a width of 52 meets 26, which come back as a single box.
  EXPECT_EQ(exposedBy({0, 30, 50, 1, 0, 40}).boxes().size(), 25u);
  EXPECT_EQ(exposedBy({0, 30, 52, 1, 0, 40}).boxes().size(), 1u);
}

}  // namespace
}  // namespace quorix
