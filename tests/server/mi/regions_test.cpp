/*
 * Checks the region code against a simple model, a bitset with one bit for each pixel of a small
 * field. Random regions are built together with their bitset, the same operation is applied to
 * both, and ExpectHolds() then demands the exact list of boxes that BandsOf() derives from the
 * bits, not just the same area. The generator starts from a fixed seed, and the random loops stop
 * at the first round that fails.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "include/region.h"

namespace quorix {
namespace {

constexpr int kField = 24;
using Pixels = std::bitset<kField * kField>;

// The box must lie within the field, since set() throws for a bit past the end.
Pixels PixelsOf(BoxRec box) {
  Pixels pixels;
  for (int y = box.y1; y < box.y2; ++y) {
    for (int x = box.x1; x < box.x2; ++x) pixels.set(y * kField + x);
  }
  return pixels;
}

// A set of pixels has only one banded form: the runs of each row, with equal rows merged.
std::vector<BoxRec> BandsOf(const Pixels& pixels) {
  // Shifting down drops the rows before y, and shifting up pushes out those after it, so two
  // results are equal exactly when the two rows are.
  const auto rowAt = [&pixels](int y) { return pixels >> (y * kField) << (pixels.size() - kField); };
  std::vector<BoxRec> boxes;
  for (int top = 0, bottom = 1; top < kField; top = bottom++) {
    while (bottom < kField && rowAt(bottom) == rowAt(top)) ++bottom;
    // The pixel that ended a run is known to be unset, so the next run starts after it. For 0110
    // the one box goes from 1 to 3.
    for (int left = 0, right = 0; left < kField; left = ++right) {
      while (right < kField && pixels[top * kField + right]) ++right;
      if (right > left) boxes.push_back(ClampedBox(left, top, right, bottom));
    }
  }
  return boxes;
}

void ExpectHolds(const RegionRec& region, const Pixels& pixels) {
  const std::vector<BoxRec> bands = BandsOf(pixels);
  ASSERT_TRUE(std::ranges::equal(region.boxes(), bands));
  // A single box is to be held in the extents alone, never as a list of one.
  EXPECT_NE(region.data.size(), 1u);
  if (bands.empty()) return;
  // Bands are sorted by y, so the first and last give the height, but the leftmost and rightmost
  // boxes may be in any band.
  EXPECT_EQ(region.extents, (BoxRec{std::ranges::min(bands, {}, &BoxRec::x1).x1, bands.front().y1,
                                    std::ranges::max(bands, {}, &BoxRec::x2).x2, bands.back().y2}));
}

class Regions : public testing::Test {
 public:
  struct Sample {
    RegionRec region;
    Pixels pixels;
  };

 protected:
  int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  BoxRec anyBox() {
    const int x = pick(0, kField - 1), y = pick(0, kField - 1);
    return ClampedBox(x, y, pick(x + 1, kField), pick(y + 1, kField));
  }

  // A box at most `height` rows tall.
  BoxRec anyBox(int height) {
    const BoxRec box = anyBox();
    return ClampedBox(box.x1, box.y1, box.x2, std::min<int>(box.y2, box.y1 + height));
  }

  Sample anyRegion(int fewest = 0, int most = 6, int height = kField) {
    Sample sample;
    bool overlapping = false;
    for (int count = pick(fewest, most); count > 0; --count) {
      const BoxRec box = anyBox(height);
      // Tested before the box is added to the model, or every box would overlap itself.
      overlapping |= (sample.pixels & PixelsOf(box)).any();
      sample.pixels |= PixelsOf(box);
      miRegionAppend(sample.region, RegionRec(box));
    }
    // Appending only gathers boxes; validation puts them into bands and reports whether any of
    // them overlapped.
    EXPECT_EQ(miRegionValidate(sample.region), overlapping);
    ExpectHolds(sample.region, sample.pixels);
    return sample;
  }

 private:
  std::mt19937 random_{1};
};

void ExpectOperationsHold(const Regions::Sample& a, const Regions::Sample& b) {
  const std::pair<decltype(&miUnion), Pixels> cases[] = {
      {miUnion, a.pixels | b.pixels}, {miIntersect, a.pixels & b.pixels}, {miSubtract, a.pixels & ~b.pixels}};
  for (const auto& [operation, expected] : cases) {
    RegionRec first = a.region, second = b.region;
    // The result replaces the first source here and the second source below, so an operation that
    // writes before it has finished reading would be caught.
    operation(first, first, b.region);
    operation(second, a.region, second);
    ExpectHolds(first, expected);
    ExpectHolds(second, expected);
  }
}

TEST_F(Regions, set_operations_match_a_pixel_model_whichever_source_takes_the_result) {
  for (int round = 0; round < 500 && !HasFailure(); ++round) {
    const Sample a = anyRegion(), b = anyRegion();
    ExpectOperationsHold(a, b);
    // Subtraction depends on the order of its operands, so both orders are tried.
    ExpectOperationsHold(b, a);
    const BoxRec bounds = anyBox();
    RegionRec inverse = a.region;
    miInverse(inverse, inverse, bounds);
    ExpectHolds(inverse, PixelsOf(bounds) & ~a.pixels);
  }
}

// The bands that the few rows do not reach are taken over whole, and must join the rest as the sweep's would.
TEST_F(Regions, a_region_of_few_rows_against_one_of_many_bands_matches_the_pixel_model) {
  for (int round = 0; round < 1000 && !HasFailure(); ++round) {
    // Up to 30 flat boxes make many bands, while 1 to 3 boxes of at most 4 rows touch just a few
    // of them.
    const Sample many = anyRegion(8, 30, 6), few = anyRegion(1, 3, pick(1, 4));
    ExpectOperationsHold(many, few);
    ExpectOperationsHold(few, many);
  }
}

TEST_F(Regions, queries_match_a_pixel_model) {
  for (int round = 0; round < 2000 && !HasFailure(); ++round) {
    const Sample sample = anyRegion();
    const BoxRec box = anyBox();
    const Pixels shared = sample.pixels & PixelsOf(box);
    // The box is out if it shares no pixel with the region, in if it shares all of its own, and
    // partly in otherwise.
    EXPECT_EQ(miRectIn(sample.region, box), shared.none()             ? Overlap::Out
                                            : shared == PixelsOf(box) ? Overlap::In
                                                                      : Overlap::Part);
    EXPECT_EQ(miPointInRegion(sample.region, box.x1, box.y1).has_value(), sample.pixels[box.y1 * kField + box.x1]);
  }
}

TEST_F(Regions, crossing_bars_make_as_many_boxes_as_they_need) {
  std::vector<wire::Rectangle> bars;
  for (int16_t at = 0; at < 200; at += 2) {
    bars.push_back({at, 0, 1, 200});
    bars.push_back({0, at, 200, 1});
  }
  // Each of the 100 even rows is one full-width box, and each of the 100 odd rows is cut into 100
  // boxes by the upright bars.
  EXPECT_EQ(miRectsToRegion(bars).boxes().size(), 100u + 100 * 100);
}

TEST_F(Regions, what_would_leave_the_plane_is_cut_off) {
  // The first is cut at 32767 on the right, the second lies wholly beyond that after the move by
  // 50, and the third has no width, so one box remains.
  const wire::Rectangle rectangles[] = {{0, 0, 65535, 10}, {32760, 20, 5, 5}, {5, 5, 0, 9}};
  const RegionRec moved = Translated(miRectsToRegion(rectangles), 50, 50);
  EXPECT_EQ(moved.extents, (BoxRec{50, 50, 32767, 60}));
  EXPECT_EQ(moved.boxes().size(), 1u);
  EXPECT_TRUE(Translated(moved, 0, -70000).empty());
}

}  // namespace
}  // namespace quorix
