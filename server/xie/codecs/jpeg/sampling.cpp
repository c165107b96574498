/*
 * Reduces planes by averaging boxes of samples, and enlarges them again one output line at a time.
 * Doubling across, with or without doubling down, uses a smooth filter; other ratios repeat
 * samples. SamplingFor() picks plain functions or wrappers that run the same integer code built
 * for AVX2, so both give the same samples.
 */
#include "server/xie/codecs/jpeg/sampling.h"

#include <algorithm>
#include <type_traits>

namespace quorix::xie::jpeg {
namespace {

template <size_t kValue>
constexpr std::integral_constant<size_t, kValue> kFixed;

// The sides of the box are numbers, or constants for the common sizes.
void AverageBoxes(const SampleRows& full, SampleRows& reduced, auto across, auto down) {
  const size_t stride = full.width();
  const unsigned area = across * down;
  for (size_t y = 0; y < reduced.height(); ++y) {
    const Bytes in = full.from(y * down);
    const auto out = reduced.row(y);
    for (size_t x = 0; x < out.size(); ++x) {
      // Starting at half the area rounds to nearest: samples 1, 1, 2, 2 give (2 + 6) / 4 = 2.
      unsigned sum = area / 2;
      for (size_t row = 0; row < down; ++row) {
        for (size_t column = 0; column < across; ++column) sum += in[row * stride + x * across + column];
      }
      out[x] = sum / area;
    }
  }
}

// A triangle filter: 3/4 of the nearer sample and 1/4 of the farther one, in each direction.
void Interpolate(Bytes nearer, Bytes farther, std::span<uint8_t> out) {
  const auto column = [&](size_t x) -> uint16_t { return 3 * nearer[x] + farther[x]; };
  // The column sums are left undivided, so the weights add up to 16 and rounding happens once.
  // Columns of 360 and 400 give (1080 + 400 + 8) >> 4 = 93.
  const auto mix = [](uint16_t own, uint16_t other) { return static_cast<uint16_t>(3 * own + other + 8) >> 4; };
  out[0] = mix(column(0), column(0));
  // For 8 outputs, 3 pairs fill places 1 to 6, and the two ends are set apart. For 7 outputs the
  // pairs reach the end. `out` must not be empty.
  const size_t pairCount = (out.size() - 1) / 2;
  for (size_t x = 0; x < pairCount; ++x) {
    const uint16_t left = column(x), right = column(x + 1);
    out[2 * x + 1] = mix(left, right);
    out[2 * x + 2] = mix(right, left);
  }
  if (out.size() % 2 == 0) out.back() = mix(column(pairCount), column(std::min(pairCount + 1, nearer.size() - 1)));
}

}  // namespace

void Downsample(const SampleRows& full, SampleRows& reduced) {
  // The full sides must be whole multiples of the reduced ones, since the division drops any
  // remainder.
  const size_t across = full.width() / reduced.width(), down = full.height() / reduced.height();
  if (across == 2 && down == 1) return AverageBoxes(full, reduced, kFixed<2>, kFixed<1>);
  if (across == 2 && down == 2) return AverageBoxes(full, reduced, kFixed<2>, kFixed<2>);
  AverageBoxes(full, reduced, across, down);
}

void Upsample(const SampleRows& rows, size_t rowCount, size_t across, size_t down, size_t y, std::span<uint8_t> out) {
  const size_t own = y / down;
  const Bytes row = rows.row(own);
  if (across == 1) {
    std::ranges::copy(row.first(out.size()), out.begin());
  } else if (across == 2 && down == 1) {
    Interpolate(row, row, out);
  } else if (across == 2 && down == 2) {
    // An even line lies nearer the row above, an odd one nearer the row below: y = 5 mixes rows 2
    // and 3. At the top and bottom the row is mixed with itself.
    Interpolate(row, rows.row(y % 2 ? std::min(own + 1, rowCount - 1) : std::max<size_t>(own, 1) - 1), out);
  } else {
    for (size_t x = 0; x < out.size(); ++x) out[x] = row[x / across];
  }
}

namespace {

// Flattening inlines the plain code here, so its loops are compiled for AVX2; the processor must
// support it.
[[gnu::target("avx2"), gnu::flatten]] void DownsampleWide(const SampleRows& full, SampleRows& reduced) {
  Downsample(full, reduced);
}

[[gnu::target("avx2"), gnu::flatten]] void UpsampleWide(const SampleRows& rows, size_t rowCount, size_t across,
                                                        size_t down, size_t y, std::span<uint8_t> out) {
  Upsample(rows, rowCount, across, down, y, out);
}

}  // namespace

SamplingKernels SamplingFor(VectorWidth width) {
  if (width == VectorWidth::Wide) return {DownsampleWide, UpsampleWide};
  return {Downsample, Upsample};
}

}  // namespace quorix::xie::jpeg
