#include "server/xie/codecs/bit_rows.h"

#include <algorithm>
#include <cstring>

namespace quorix::xie {
namespace {

constexpr uint64_t kEachByte = 0x0101010101010101;

// Entry b has byte i set to all ones where b has bit i.
constexpr std::array<uint64_t, 256> kByteMasks = [] {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    for (int bit = 0; bit < 8; ++bit) table[value] |= uint64_t{value >> bit & 1 ? 0xFFu : 0u} << 8 * bit;
  }
  return table;
}();

}  // namespace

void ReverseBits(Bytes source, Line out) {
  std::ranges::transform(source, out.begin(), [](uint8_t byte) { return BitReverseTable[byte]; });
}

void BitsToBytes(Bytes bits, Line out, size_t count, uint8_t zeroValue, uint8_t oneValue) {
  const uint64_t zeros = zeroValue * kEachByte, difference = (zeroValue ^ oneValue) * kEachByte;
  size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const uint64_t eight = zeros ^ (kByteMasks[bits[x / 8]] & difference);
    std::memcpy(&out[x], &eight, sizeof eight);
  }
  for (; x < count; ++x) out[x] = LoadPixel<Bit>(bits, x) ? oneValue : zeroValue;
}

void ClearBitRun(Line row, size_t count, size_t start) {
  ForEachRunWord(count, start, [words = Pixels<uint32_t>(row)](size_t i, uint32_t mask) { words[i] &= ~mask; });
}

void SetBitRun(Line row, size_t count, size_t start) {
  ForEachRunWord(count, start, [words = Pixels<uint32_t>(row)](size_t i, uint32_t mask) { words[i] |= mask; });
}

void InvertBitRun(Line row, size_t count, size_t start) {
  ForEachRunWord(count, start, [words = Pixels<uint32_t>(row)](size_t i, uint32_t mask) { words[i] ^= mask; });
}

}  // namespace quorix::xie
