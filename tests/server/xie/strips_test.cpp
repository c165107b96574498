/*
 * Checks that strips built on recycled memory show no trace of its former contents, and that the
 * counters follow live strips rather than cached memory. Each test empties the cache first, so
 * earlier tests cannot affect it, and again at the end.
 */
#include "server/xie/engine/runtime/strips.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "server/xie/engine/memory.h"

namespace quorix::xie {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

// Sizes that reuse each other's memory or not: the same, a little smaller, much smaller, larger.
constexpr size_t kSizes[] = {40000, 39000, 9000, 40000, 41000, kStandardStripSize, kStandardStripSize - 1};

TEST(StripMemory, recycled_memory_comes_back_zeroed_or_holding_exactly_the_copied_bytes) {
  FreeStripCache();
  for (const size_t size : kSizes) {
    {
      StripRec strip = MakeStrip(size);
      ASSERT_EQ(strip.data.size(), size);
      EXPECT_THAT(strip.data, Each(0));
      // The strip dies at the end of this block, so a later one that reuses its memory without
      // clearing it would show these bytes.
      std::ranges::fill(strip.data, 0xA5);
    }
    std::vector<uint8_t> bytes(size - 7);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + size);
    const StripRec copy = CopyToStrip(bytes);
    EXPECT_EQ(copy.lineCount, bytes.size());
    EXPECT_THAT(copy.data, ElementsAreArray(bytes));
  }
  EXPECT_EQ(xieCounters.strips, 0);
  EXPECT_EQ(xieCounters.stripBytes, 0);
  FreeStripCache();
}

TEST(StripMemory, the_count_of_strip_bytes_follows_what_strips_hold_whatever_memory_they_reuse) {
  FreeStripCache();
  std::vector<StripRec> strips;
  size_t held = 0;
  for (int round = 0; round < 3; ++round) {
    for (const size_t size : kSizes) {
      strips.push_back(MakeStrip(size));
      held += size;
      EXPECT_EQ(xieCounters.stripBytes, held);
    }
    // The strips are released but the cache is not emptied, so later rounds can reuse their
    // memory.
    strips.clear();
    held = 0;
    EXPECT_EQ(xieCounters.stripBytes, 0);
  }
  FreeStripCache();
}

}  // namespace
}  // namespace quorix::xie
