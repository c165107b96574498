#include "server/xie/codecs/fax/change_lists.h"

#include <algorithm>
#include <bit>

namespace quorix::xie {

void CountRuns(Bytes line, uint32_t width, bool white, std::vector<uint32_t>& changes) {
  changes.clear();
  const auto words = Pixels<uint32_t>(line);
  uint32_t pixelBefore = white;
  for (uint32_t x = 0; x < width; x += 32) {
    const uint32_t word = words[x / 32];
    for (uint32_t edges = word ^ (word << 1 | pixelBefore); edges; edges &= edges - 1) {
      changes.push_back(x + std::countr_zero(edges));
    }
    pixelBefore = word >> 31;
  }
  while (!changes.empty() && changes.back() >= width) changes.pop_back();
  changes.push_back(width);
}

// Each change inverts the rest of its word, and each word then takes up the value with which the one before it ended.
// That way no branch depends on the length of a run.
void ChangesToBits(Changes changes, uint32_t width, bool white, Line line) {
  const auto words = Pixels<uint32_t>(line.first(BitRowBytes(width)));
  std::ranges::fill(words, 0u);
  while (!changes.empty() && changes.back() == width) changes = changes.first(changes.size() - 1);
  for (const uint32_t x : changes) words[x / 32] ^= ~0u << x % 32;
  if (changes.size() % 2 != 0 && width % 32 != 0) words.back() ^= ~0u << width % 32;

  uint32_t carried = white ? ~0u : 0;
  for (uint32_t& word : words) {
    word ^= carried;
    carried = -(word >> 31);
  }
  std::ranges::fill(line.first(words.size_bytes()).subspan((width + 7) / 8), uint8_t{0});
}

}  // namespace quorix::xie
