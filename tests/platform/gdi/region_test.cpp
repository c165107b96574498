/*
 * Compares region algebra with the same operations on bit sets, one bit for each pixel of a 16 by
 * 16 square. Random boxes go both ways, and the results are turned back into regions for
 * comparison.
 */
#include "platform/gdi/region.h"

#include <bitset>

#include "tests/platform/gdi/canvas.h"

namespace win16 {
namespace {

constexpr int kSide = 16;
using Set = std::bitset<kSide * kSide>;

Set SetOf(std::span<const RECT> boxes) {
  Set set;
  // Bits run row by row: bit 35 is pixel (3, 2), as 35 % 16 = 3 and 35 / 16 = 2.
  for (int nth = 0; nth < kSide * kSide; ++nth) {
    for (const RECT& box : boxes) set[nth] = set[nth] || box.contains({nth % kSide, nth / kSide});
  }
  return set;
}

Region PixelByPixel(const Set& set) {
  Region region;
  for (int nth = 0; nth < kSide * kSide; ++nth) {
    if (set[nth]) region |= Moved({0, 0, 1, 1}, nth % kSide, nth / kSide);
  }
  return region;
}

TEST(Region, algebra_agrees_with_sets_of_pixels_and_stays_canonical) {
  std::mt19937 random(1);
  const auto side = [&] { return RandomIn(random, 0, kSide); };
  for (int round = 0; round < 200; ++round) {
    // Corners are drawn independently, so a box may be empty or inverted and must then add
    // nothing.
    const std::vector<RECT> first = {
        {side(), side(), side(), side()}, {0, side(), side(), kSide}, {side(), 2, 12, side()}};
    const std::vector<RECT> second = {{side(), side(), kSide, kSide}, {3, 1, side(), side()}};
    const Region a = Region(first[0]) | first[1] | first[2], b = Region(second[0]) | second[1];
    ASSERT_EQ(SetOf(a.boxes()), SetOf(first));
    // The two sides reach the same area by different routes, so equality must not depend on how a
    // region was built up.
    ASSERT_EQ(a | b, PixelByPixel(SetOf(first) | SetOf(second)));
    ASSERT_EQ(a & b, PixelByPixel(SetOf(first) & SetOf(second)));
    ASSERT_EQ(a - b, PixelByPixel(SetOf(first) & ~SetOf(second)));
    ASSERT_EQ(a.intersects(second[1]), (SetOf(first) & SetOf({&second[1], 1})).any());
  }
}

}  // namespace
}  // namespace win16
