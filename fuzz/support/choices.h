// A fuzzer's input read as a series of decisions. Zero always gives the plainest answer, and so does an input that has
// run out, which keeps cut and minimised inputs meaningful.

#ifndef QUORIX_FUZZ_SUPPORT_CHOICES_H
#define QUORIX_FUZZ_SUPPORT_CHOICES_H

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "include/basics.h"

namespace quorix::fuzz {

class Choices {
 public:
  explicit Choices(Bytes input) : input_(input) {}

  bool exhausted() const { return input_.remaining() == 0; }

  uint8_t byte() { return input_.read<uint8_t>().value_or(0); }
  uint16_t word() {
    const int low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }
  uint32_t number() {
    const uint32_t low = word();
    return low | uint32_t{word()} << 16;
  }

  uint32_t below(size_t limit) { return (limit > 256 ? word() : byte()) % limit; }
  bool oneIn(unsigned chances) { return below(chances) == chances - 1; }

  template <class Range>
  auto among(const Range& items) {
    return std::begin(items)[below(std::size(items))];
  }
  template <class T>
  T among(std::initializer_list<T> items) {
    return among<std::initializer_list<T>>(items);
  }

  // A number from the edges of the 8, 16 and 32-bit ranges, or any at all.
  uint32_t wild() {
    if (oneIn(2)) return number();
    const auto edge = among<uint32_t>({0, 0x80, 0x100, 0x4000, 0x8000, 0x10000, 0x40000000, 0x80000000});
    return edge + among({0, -1, 1, -2});
  }

  // A Latin-1 character or a function key.
  uint32_t keysym() {
    const uint32_t low = byte();
    return oneIn(2) ? 0xFF00 | low : low;
  }

  // Fewer at the input's end.
  Bytes bytes(size_t count) { return *input_.bytes(std::min(count, input_.remaining())); }

  // Bulk data that costs the input one byte: all alike, or noise.
  std::vector<uint8_t> filler(size_t count) {
    const uint8_t seed = byte();
    std::vector<uint8_t> data(count, seed);
    if (seed % 4 == 3) return data;
    uint32_t state = seed;
    for (uint8_t& item : data) item = (state = state * 1664525 + 1013904223) >> 24;
    return data;
  }

 private:
  ByteReader input_;
};

// A claim of the target's own, whose failure is a finding.
inline void Require(bool holds, const char* claim) {
  if (holds) return;
  std::fprintf(stderr, "Not true: %s\n", claim);
  std::abort();
}

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_CHOICES_H
