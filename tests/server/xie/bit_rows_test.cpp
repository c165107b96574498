/*
 * Checks the operations on runs of bits against a plain model that looks at one bit at a time.
 * Rows are pseudo-random but the same on every run, since each is made from a fixed seed. Bits
 * outside a run and bytes beyond the count are checked too, so writing too far fails as surely as
 * writing too little.
 */
#include "server/xie/codecs/bit_rows.h"

#include <gmock/gmock.h>

#include <random>
#include <vector>

namespace quorix::xie {
namespace {

constexpr size_t kRowBits = 128;

std::vector<uint8_t> RandomRow(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> row(kRowBits / 8);
  for (uint8_t& byte : row) byte = static_cast<uint8_t>(random());
  return row;
}

// The lowest bit of a byte comes first: x = 10 is bit 2 of byte 1.
bool BitOf(const std::vector<uint8_t>& row, size_t x) { return row[x / 8] >> x % 8 & 1; }

struct BitRun {
  size_t start, count;
};

TEST(BitRuns, change_exactly_the_bits_of_the_run) {
  // The runs start, end or cross at multiples of 32, and include an empty one and the full row;
  // {96, 31} leaves just the last bit alone.
  const BitRun runs[] = {{30, 4}, {0, 32}, {0, 0}, {5, 70}, {31, 1}, {32, 64}, {1, 126}, {0, 128}, {96, 31}};
  const struct {
    void (*apply)(Line, size_t, size_t);
    bool (*model)(bool);
  } operations[] = {{ClearBitRun, [](bool) { return false; }},
                    {SetBitRun, [](bool) { return true; }},
                    {InvertBitRun, [](bool bit) { return !bit; }}};
  for (const BitRun run : runs) {
    for (const auto& operation : operations) {
      // The seed depends only on the run, so the three operations start from the same row.
      const std::vector<uint8_t> before = RandomRow(run.start * 131 + run.count);
      std::vector<uint8_t> after = before;
      // The count comes before the start here, the reverse of their order in BitRun.
      operation.apply(after, run.count, run.start);
      for (size_t x = 0; x < kRowBits; ++x) {
        const bool inside = x >= run.start && x < run.start + run.count;
        ASSERT_EQ(BitOf(after, x), inside ? operation.model(BitOf(before, x)) : BitOf(before, x))
            << "start " << run.start << ", count " << run.count << ", bit " << x;
      }
    }
  }
}

TEST(BitRuns, inverting_twice_restores_the_row) {
  const std::vector<uint8_t> before = RandomRow(7);
  std::vector<uint8_t> row = before;
  // The run covers bits 13 to 89, so it begins and ends in the middle of a byte.
  InvertBitRun(row, 77, 13);
  InvertBitRun(row, 77, 13);
  EXPECT_EQ(row, before);
}

TEST(BitsToBytes, maps_each_bit_and_writes_no_further) {
  const struct { uint8_t zero, one; } values[] = {{0, 255}, {0, 7}, {7, 0}, {3, 9}};
  const std::vector<uint8_t> bits = RandomRow(3);
  for (const size_t count : {0, 1, 7, 8, 33, 127, 128}) {
    for (const auto [zero, one] : values) {
      // The extra byte keeps bytes[count] within the vector even for a count of 128.
      std::vector<uint8_t> bytes(kRowBits + 1, 0xAA);
      BitsToBytes(bits, bytes, count, zero, one);
      for (size_t x = 0; x < count; ++x) ASSERT_EQ(bytes[x], BitOf(bits, x) ? one : zero) << count << ", " << x;
      EXPECT_EQ(bytes[count], 0xAA) << count;
    }
  }
}

TEST(ReverseBits, turns_each_byte_around_in_place) {
  std::vector<uint8_t> row = {0x01, 0x80, 0x12, 0xF0};
  // Source and destination are the same row. 0x12 is 00010010, which turned around is 01001000, or
  // 0x48.
  ReverseBits(row, row);
  EXPECT_THAT(row, testing::ElementsAre(0x80, 0x01, 0x48, 0x0F));
}

}  // namespace
}  // namespace quorix::xie
