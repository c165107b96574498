/*
 * Converts, masks and copies single rows of pixels, where a bit row keeps pixel x in bit x % 8 of
 * byte x / 8, counted from the least significant. The run functions give ForEachRunWord a visitor
 * that gets the index of a 32-bit word and the mask of the run's bits in it, so they differ just
 * in how they combine the two. CopySegment sends bit rows down that path and copies other classes
 * as bytes. No state is kept between calls.
 */
#include "server/xie/codecs/row_utilities.h"

#include <algorithm>
#include <cstring>

namespace quorix::xie {
namespace {

constexpr uint64_t kEachByte = 0x0101010101010101;

// Entry b has byte i set to all ones where b has bit i.
constexpr std::array<uint64_t, 256> kByteMasks = [] {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    // For example, entry 5 has bits 0 and 2 set, so its bytes 0 and 2 are 0xFF and the rest 0.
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
    // Where the mask is set, the XOR turns zeroValue into oneValue. With 0x0F and 0xF0 the
    // difference is 0xFF, and 0x0F ^ 0xFF gives 0xF0; elsewhere 0x0F stays.
    const uint64_t eight = zeros ^ (kByteMasks[bits[x / 8]] & difference);
    std::memcpy(&out[x], &eight, sizeof eight);
  }
  // The last count % 8 pixels go one by one, as a store of eight would run past them.
  for (; x < count; ++x) out[x] = LoadPixel<Bit>(bits, x) ? oneValue : zeroValue;
}

void BytesToBits(Bytes bytes, Line out, size_t count, uint8_t threshold) {
  const auto words = Pixels<uint32_t>(out);
  for (size_t x = 0; x < count; x += 32) {
    // Output is written in whole words. With a count of 40 the second word takes 8 pixels and its
    // upper 24 bits become 0, so `out` needs room for 8 bytes.
    const size_t length = std::min<size_t>(32, count - x);
    uint32_t word = 0;
    for (size_t bit = 0; bit < length; ++bit) word |= uint32_t{bytes[x + bit] >= threshold} << bit;
    words[x / 32] = word;
  }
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

void CopyBitSegment(Line out, Bytes source, size_t count, size_t start) {
  const auto to = Pixels<uint32_t>(out);
  const auto from = Pixels<uint32_t>(source);
  // Bits of `to` outside the run keep their value, even in a word that the run covers in part.
  ForEachRunWord(count, start, [=](size_t i, uint32_t mask) { to[i] = (to[i] & ~mask) | (from[i] & mask); });
}

void CopySegment(const FormatRec& format, Line out, Bytes source, size_t count, size_t start) {
  if (format.dataClass == DataClass::Bit) return CopyBitSegment(out, source, count, start);
  // The stride is in bits, so 16 gives 2 bytes for each pixel, and `start` and `count` are scaled
  // by that.
  const size_t size = format.stride / 8;
  std::ranges::copy(source.subspan(start * size, count * size), out.subspan(start * size).begin());
}

}  // namespace quorix::xie
