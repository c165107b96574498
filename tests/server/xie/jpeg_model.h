// What JPEG coding and decoding must do to the samples of one component, worked out the slow and plain way.

#ifndef QUORIX_TESTS_SERVER_XIE_JPEG_MODEL_H
#define QUORIX_TESTS_SERVER_XIE_JPEG_MODEL_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace quorix::xie::model {

// Samples are stored row by row. They come after width and height in the struct because their
// default size is computed from these.
struct Plane {
  int width, height;
  std::vector<uint8_t> samples = std::vector<uint8_t>(width * height);

  // The edges repeat outward.
  int at(int x, int y) const { return samples[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)]; }
  bool operator==(const Plane&) const = default;
};

// Calls sampleAt once for each sample, along the rows from the top, so a callback can draw from a
// seeded generator and still be repeatable. Results outside 0 to 255 wrap.
Plane MakePlane(int width, int height, auto sampleAt) {
  Plane plane{width, height};
  for (int i = 0; i < width * height; ++i) plane.samples[i] = sampleAt(i % width, i / width);
  return plane;
}

using Block = std::array<int16_t, 64>;
using Eight = std::array<int64_t, 8>;

// The factorisation as its flow graph has it, with 13 fractional bits.
inline std::array<int64_t, 4> OddPart(int64_t t0, int64_t t1, int64_t t2, int64_t t3) {
  // Serves both directions. Forward hands in differences of samples and takes result i as
  // coefficient 7 - 2i; Inverse hands in coefficients 7, 5, 3 and 1.
  const int64_t z5 = (t0 + t1 + t2 + t3) * 9633, z1 = (t0 + t3) * -7373, z2 = (t1 + t2) * -20995;
  const int64_t z3 = (t0 + t2) * -16069 + z5, z4 = (t1 + t3) * -3196 + z5;
  return {t0 * 2446 + z1 + z3, t1 * 16819 + z2 + z4, t2 * 25172 + z2 + z3, t3 * 12299 + z1 + z4};
}

inline Eight Forward(const Eight& d) {
  const int64_t a = d[0] + d[7], b = d[1] + d[6], c = d[2] + d[5], e = d[3] + d[4], z = (b - c + a - e) * 4433;
  const auto odd = OddPart(d[3] - d[4], d[2] - d[5], d[1] - d[6], d[0] - d[7]);
  return {(a + e + b + c) * 8192, odd[3], z + (a - e) * 6270,  odd[2],
          (a + e - b - c) * 8192, odd[1], z - (b - c) * 15137, odd[0]};
}

inline Eight Inverse(const Eight& c) {
  const int64_t z = (c[2] + c[6]) * 4433, t2 = z - c[6] * 15137, t3 = z + c[2] * 6270;
  const int64_t t0 = (c[0] + c[4]) * 8192, t1 = (c[0] - c[4]) * 8192;
  const auto odd = OddPart(c[7], c[5], c[3], c[1]);
  return {t0 + t3 + odd[3], t1 + t2 + odd[2], t1 - t2 + odd[1], t0 - t3 + odd[0],
          t0 - t3 - odd[0], t1 - t2 - odd[1], t1 + t2 - odd[2], t0 + t3 - odd[3]};
}

// The rows and then the columns, with sums of 32 bits and stores of 16.
inline Block Transform(Block block, Eight (*step)(const Eight&)) {
  for (const bool columns : {false, true}) {
    // The shifts drop 29 bits in all: 13 of fraction for each pass and 3 for the gain of 8 over
    // both. The row pass keeps 2 extra bits for the column pass. A flat block of 1s thus has 32 in
    // column 0 after the rows and a first coefficient of 8 at the end.
    const int shift = columns ? 18 : 11;
    for (int line = 0; line < 8; ++line) {
      const auto at = [&](int i) -> int16_t& { return block[columns ? i * 8 + line : line * 8 + i]; };
      const Eight out = step({at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)});
      // The cast comes before the shift, so a sum beyond 32 bits wraps first, and the store then
      // keeps the low 16 bits. Changing that order would change the results for overflowing input.
      for (int i = 0; i < 8; ++i) at(i) = static_cast<int32_t>(out[i] + (1 << (shift - 1))) >> shift;
    }
  }
  return block;
}

inline uint8_t Sample(int value) { return std::clamp(value + 128, 0, 255); }

// Through quantisation and back. The plane is whole blocks.
inline Plane Degraded(Plane plane, const uint8_t* steps) {
  for (int top = 0; top < plane.height; top += 8) {
    for (int left = 0; left < plane.width; left += 8) {
      const auto at = [&](int i) -> uint8_t& { return plane.samples[(top + i / 8) * plane.width + left + i % 8]; };
      Block block;
      for (int i = 0; i < 64; ++i) block[i] = at(i) - 128;
      block = Transform(block, Forward);
      for (int i = 0; i < 64; ++i) {
        // A step of 0 counts as 1, which avoids a division by zero.
        const int step = std::max<int>(steps[i], 1);
        // Rounds halves away from zero: with a step of 4, 6 becomes 8 and -6 becomes -8.
        block[i] = (block[i] + (block[i] < 0 ? -step : step) / 2) / step * step;
      }
      block = Transform(block, Inverse);
      for (int i = 0; i < 64; ++i) at(i) = Sample(block[i]);
    }
  }
  return plane;
}

inline Plane Reduced(const Plane& full, int across, int down, int width, int height) {
  return MakePlane(width, height, [&](int x, int y) {
    // Starting at half the divisor rounds halves up: a 2x2 box of 1, 2, 2, 1 gives (2 + 6) / 4 =
    // 2.
    int sum = across * down / 2;
    for (int i = 0; i < across * down; ++i) sum += full.at(x * across + i % across, y * down + i / across);
    return sum / (across * down);
  });
}

inline Plane Enlarged(const Plane& small, int across, int down, int width, int height) {
  return MakePlane(width, height, [&](int x, int y) {
    // The neighbour lies on the side of the small sample that the output sample is on. With 0 and
    // 100 side by side at 2x1, x = 1 gives (0 + 100 + 2) >> 2 = 25 and x = 2 gives 75. At the
    // borders at() repeats the edge. Ratios other than 2x1 and 2x2 repeat samples without
    // blending.
    const int u = x / across, v = y / down, nextU = u + (x % 2 ? 1 : -1), nextV = v + (y % 2 ? 1 : -1);
    if (across != 2 || down > 2) return small.at(u, v);
    if (down == 1) return (3 * small.at(u, v) + small.at(nextU, v) + 2) >> 2;
    return (9 * small.at(u, v) + 3 * small.at(nextU, v) + 3 * small.at(u, nextV) + small.at(nextU, nextV) + 8) >> 4;
  });
}

}  // namespace quorix::xie::model

#endif  // QUORIX_TESTS_SERVER_XIE_JPEG_MODEL_H
