// The stacking keys and the index of a parent's children, against plain walks over the list of siblings.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

#include "server/dix/windows/layout/validation.h"
#include "server/dix/windows/visibility.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

// Keeps one parent and a pool of child windows that the tests link, move and reshape at random,
// then compares what the tree answers with a plain walk along nextSib. A failed ASSERT in a helper
// returns from that helper only, so the long loops also ask HasFailure() to stop at the first
// mismatch.
class Siblings : public testing::Test {
 protected:
  void SetUp() override {
    parent_.width = 1280;
    parent_.height = 800;
  }

  // Unlinked, at a random place that may be off the parent or span all of it.
  WindowRec& make() {
    WindowRec& window = windows_.emplace_back();
    window.parent = &parent_;
    window.id = static_cast<XID>(windows_.size());
    reshape(window);
    return window;
  }

  // Writes the fields and nothing else, so a window that is already linked needs ReindexWindow
  // afterwards.
  void reshape(WindowRec& window) {
    // One in ten gets sides of 500 to 3000, enough to cover the 1280 by 800 parent from a corner
    // such as -300, -300.
    const bool large = pick(0, 9) == 0;
    window.x = static_cast<int16_t>(pick(-300, 1400));
    window.y = static_cast<int16_t>(pick(-300, 900));
    window.width = static_cast<uint16_t>(large ? pick(500, 3000) : pick(1, 80));
    window.height = static_cast<uint16_t>(large ? pick(500, 3000) : pick(1, 80));
    window.borderWidth = static_cast<uint16_t>(pick(0, 3));
  }

  std::vector<WindowRec*> linked() const {
    std::vector<WindowRec*> children;
    for (WindowRec* child = parent_.firstChild; child; child = child->nextSib) children.push_back(child);
    return children;
  }

  // Null when there are no children; the check also keeps pick from the range 0 to -1, which the
  // distribution does not allow.
  WindowRec* anyLinked() {
    const std::vector<WindowRec*> children = linked();
    return children.empty() ? nullptr : children[pick(0, static_cast<int>(children.size()) - 1)];
  }

  // The first child is the topmost, so each key must rank above that of the next sibling.
  void expectKeysInStackingOrder() {
    for (const WindowRec* child = parent_.firstChild; child && child->nextSib; child = child->nextSib) {
      ASSERT_TRUE(IsAbove(*child, *child->nextSib));
    }
  }

  // Sets leave the order out of the comparison. An empty or inverted box has an empty intersection
  // with each child, so nothing may be found for it.
  void expectIndexAnswersLikeAWalk(BoxRec box) {
    std::set<const WindowRec*> expected, found;
    for (const WindowRec* child : linked()) {
      const BoxRec own = child->borderBox();
      if (!Intersection(own, box).empty()) expected.insert(child);
    }
    // insert gives false for a child that is already in the set, so one reported twice fails here
    // even though the sets would compare equal.
    ForEachChildMeeting(parent_, box, [&](WindowRec& child) { EXPECT_TRUE(found.insert(&child).second); });
    EXPECT_EQ(found, expected) << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2;
  }

  int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  WindowRec parent_;
  // A deque keeps its elements in place as it grows, which the sibling links and the references
  // from make() rely on.
  std::deque<WindowRec> windows_;
  // The fixed seed repeats the same sequence of actions in each run, so a failing round can be
  // reproduced.
  std::mt19937 random_{21};
};

TEST_F(Siblings, stacking_keys_follow_the_order_through_any_linking_and_running_out_of_room) {
  for (int round = 0; round < 3000 && !HasFailure(); ++round) {
    const int action = pick(0, 9);
    if (action < 5 || !parent_.firstChild) {
      // LinkWindow puts the window just above the sibling it is given, so firstChild makes it the
      // new topmost.
      WindowRec* below = pick(0, 2) == 0 ? parent_.firstChild : anyLinked();
      LinkWindow(make(), below);
    } else if (action < 8) {
      WindowRec* moved = anyLinked();
      // Unlinked before the new neighbour is picked, so that anyLinked() cannot return the moved
      // window itself.
      UnlinkWindow(*moved);
      LinkWindow(*moved, pick(0, 1) ? anyLinked() : nullptr);
    } else {
      UnlinkWindow(*anyLinked());
    }
    expectKeysInStackingOrder();
  }
  // Each new window goes between the same two, which halves the room each time.
  WindowRec& low = make();
  LinkWindow(low, nullptr);
  // Halving a gap 200 times uses up even a 64-bit integer, so the keys have to be spread out again
  // on the way without changing the order.
  for (int count = 0; count < 200 && !HasFailure(); ++count) {
    LinkWindow(make(), &low);
    expectKeysInStackingOrder();
  }
}

TEST_F(Siblings, the_index_finds_exactly_the_children_a_box_meets_as_they_come_move_and_go) {
  // Besides ordinary places these hold the whole coordinate range, an empty box, an inverted one
  // (100 to 90), and one at 32000 that no window reaches, as the farthest edge is near 1400 +
  // 3000.
  const std::vector<BoxRec> boxes = {
      {0, 0, 1280, 800},
      {-32768, -32768, 32767, 32767},
      {-200, -200, -100, -100},
      {1270, 790, 1290, 810},
      {640, 400, 641, 401},
      {0, 0, 0, 0},
      {100, 100, 90, 200},
      {-1, -1, 1, 1},
      {32000, 32000, 32767, 32767},
      {63, 63, 65, 65},
  };
  for (int round = 0; round < 400 && !HasFailure(); ++round) {
    const int action = pick(0, 9);
    // Below ten children a window is added whatever the action, so the branches that dereference
    // anyLinked() have one to take.
    if (action < 4 || parent_.childCount < 10) {
      LinkWindow(make(), anyLinked());
    } else if (action < 8) {
      WindowRec& window = *anyLinked();
      reshape(window);
      // The index cannot see the fields change, so it has to be told after each reshape.
      ReindexWindow(window);
    } else {
      UnlinkWindow(*anyLinked());
    }
    for (const BoxRec box : boxes) expectIndexAnswersLikeAWalk(box);
    const int x = pick(-400, 1500), y = pick(-400, 1000);
    expectIndexAnswersLikeAWalk(ClampedBox(x, y, x + pick(1, 300), y + pick(1, 300)));
  }
  // Adding in four rounds of ten and removing in two leaves about 400 * 0.2 = 80 children, enough
  // for an index to exist.
  EXPECT_TRUE(parent_.childIndex);

  // Down to a few, which a walk serves, and back up.
  while (parent_.childCount > 5) UnlinkWindow(*anyLinked());
  EXPECT_FALSE(parent_.childIndex);
  // The five that stayed linked while there was no index must be found along with the hundred new
  // ones.
  for (int count = 0; count < 100; ++count) LinkWindow(make(), anyLinked());
  for (const BoxRec box : boxes) expectIndexAnswersLikeAWalk(box);
}

TEST_F(Siblings, the_pointer_finds_the_topmost_mapped_child_among_many) {
  for (int count = 0; count < 300; ++count) {
    WindowRec& window = make();
    window.mapped = pick(0, 3) != 0;
    LinkWindow(window, anyLinked());
  }
  for (int probe = 0; probe < 2000 && !HasFailure(); ++probe) {
    const DDXPointRec point{static_cast<int16_t>(pick(-350, 1450)), static_cast<int16_t>(pick(-350, 950))};
    const WindowRec* expected = nullptr;
    // The walk starts at the top, so the first mapped child around the point is the expected one.
    // Left and top edges count as inside, right and bottom ones do not.
    for (const WindowRec* child : linked()) {
      const BoxRec own = child->borderBox();
      if (child->mapped && point.x >= own.x1 && point.x < own.x2 && point.y >= own.y1 && point.y < own.y2) {
        expected = child;
        break;
      }
    }
    EXPECT_EQ(ChildAt(parent_, point), expected) << point.x << "," << point.y;
  }
}

TEST_F(Siblings, the_children_to_settle_are_the_marked_and_the_unvalidated_viewable_ones_in_order) {
  for (int count = 0; count < 200; ++count) LinkWindow(make(), anyLinked());
  for (int round = 0; round < 50 && !HasFailure(); ++round) {
    for (int count = 0; count < 10; ++count) {
      WindowRec& window = *anyLinked();
      if (pick(0, 1)) {
        AllocValidateRecord(window);
      } else {
        // Setting these fields by hand informs nobody, hence the call to NoteToSettle.
        window.viewable = true;
        window.visibility = VisibilityNotViewable;
        NoteToSettle(window);
      }
      // Some are moved, and some settle without the index being told.
      if (pick(0, 4) == 0) {
        UnlinkWindow(window);
        LinkWindow(window, anyLinked());
      }
      // A noted window can lose its reason to settle unannounced, so ChildrenToSettle has to look
      // at the present state of each one it has noted.
      if (pick(0, 4) == 0) window.valdata.reset();
      if (pick(0, 4) == 0) window.visibility = VisibilityUnobscured;
    }
    WindowRec* first = pick(0, 2) == 0 ? nullptr : anyLinked();
    std::vector<WindowRec*> expected;
    for (WindowRec* child = first ? first : parent_.firstChild; child; child = child->nextSib) {
      if (child->valdata || (child->viewable && child->visibility == VisibilityNotViewable)) expected.push_back(child);
    }
    // Vectors are compared, so the siblings must also come in stacking order, beginning with first
    // or, when that is null, with the topmost child.
    EXPECT_EQ(ChildrenToSettle(parent_, first), expected);
  }
}

}  // namespace
}  // namespace quorix
