#include "include/save_set.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quorix {
namespace {

// The set only keeps the addresses, so any distinct ones will do.
std::array<char, 64> places;
WindowRec* Window(size_t n) { return reinterpret_cast<WindowRec*>(&places[n]); }

std::vector<WindowRec*> MembersOf(const SaveSet& set) {
  std::vector<WindowRec*> members;
  for (WindowRec* window : set.members()) members.push_back(window);
  return members;
}

TEST(SaveSet, keeps_the_order_windows_joined_in_through_leavings_and_returns) {
  SaveSet set;
  std::vector<WindowRec*> expected;
  for (size_t n = 0; n < 60; ++n) {
    EXPECT_TRUE(set.insert(Window(n)));
    expected.push_back(Window(n));
  }
  EXPECT_FALSE(set.insert(Window(7)));
  // Enough leave that the list of those that joined is made dense again on the way.
  for (size_t n = 0; n < 60; n += 3) {
    set.erase(Window(n));
    std::erase(expected, Window(n));
    EXPECT_EQ(MembersOf(set), expected);
  }
  set.erase(Window(0));
  EXPECT_TRUE(set.insert(Window(3)));
  expected.push_back(Window(3));
  EXPECT_EQ(MembersOf(set), expected);
  EXPECT_EQ(set.size(), expected.size());
  EXPECT_TRUE(set.contains(Window(3)));
  EXPECT_FALSE(set.contains(Window(6)));
  set.clear();
  EXPECT_TRUE(MembersOf(set).empty());
}

}  // namespace
}  // namespace quorix
