// The Loeffler-Ligtenberg-Moschytz factorisation with its products multiplied out. The results are the same to the bit,
// and every product then has two 16-bit factors.

#include "server/xie/codecs/jpeg/dct.h"

#include <algorithm>
#include <cstring>

namespace quorix::xie::jpeg {
namespace {

constexpr int kFractionBits = 13;
constexpr int kCarriedBits = 2;  // Extra precision between the two passes.
constexpr int kRowShift = kFractionBits - kCarriedBits;
constexpr int kColumnShift = kFractionBits + kCarriedBits + 3;  // The last 3 divide the whole transform by 8.

// NOLINTNEXTLINE(bugprone-incorrect-roundings): every value is positive, and std::lround is not constexpr.
constexpr int16_t Fixed(double value) { return static_cast<int16_t>(value * (1 << kFractionBits) + 0.5); }

constexpr int16_t kOne = Fixed(1);

// Coefficients 2 and 6 against the outer and inner differences of the even part.
constexpr int16_t kEvenCross = Fixed(0.541196100);
constexpr int16_t kEvenOuter = kEvenCross + Fixed(0.765366865), kEvenInner = kEvenCross - Fixed(1.847759065);

// Coefficients 1, 3, 5 and 7 against the differences of the samples 0 and 7, 1 and 6, 2 and 5, 3 and 4. The matrix is
// symmetric, so it serves both directions.
using Quad = std::array<int16_t, 4>;
constexpr int16_t kZ1 = Fixed(0.899976223), kZ2 = Fixed(2.562915447), kZ3 = Fixed(1.961570560);
constexpr int16_t kZ4 = Fixed(0.390180644), kZ5 = Fixed(1.175875602);
constexpr std::array<Quad, 4> kOdd{{
    {Fixed(1.501321110) - kZ1 - kZ4 + kZ5, kZ5, kZ5 - kZ4, kZ5 - kZ1},
    {kZ5, Fixed(3.072711026) - kZ2 - kZ3 + kZ5, kZ5 - kZ2, kZ5 - kZ3},
    {kZ5 - kZ4, kZ5 - kZ2, Fixed(2.053119869) - kZ2 - kZ4 + kZ5, kZ5},
    {kZ5 - kZ1, kZ5 - kZ3, kZ5, Fixed(0.298631336) - kZ1 - kZ3 + kZ5},
}};

// Unsigned, so that the sums of hostile coefficients wrap.
constexpr uint32_t Product(int16_t value, int16_t weight) { return value * weight; }

constexpr uint32_t Dot(const Quad& values, const Quad& weights) {
  return Product(values[0], weights[0]) + Product(values[1], weights[1]) + Product(values[2], weights[2]) +
         Product(values[3], weights[3]);
}

template <int kShift>
constexpr int16_t Descale(uint32_t sum) {
  return static_cast<int16_t>(static_cast<int32_t>(sum + (1u << (kShift - 1))) >> kShift);
}

// A pass transforms the rows and stores them as columns, so two of them make the whole transform.
template <int kShift>
Coefficients ForwardPass(const Coefficients& in) {
  Coefficients out;
  for (size_t row = 0; row < kBlockSide; ++row) {
    const auto put = [&](size_t k, uint32_t sum) { out[k * kBlockSide + row] = Descale<kShift>(sum); };
    Quad sums, differences;
    for (size_t i = 0; i < 4; ++i) {
      const int16_t left = in[row * kBlockSide + i], right = in[row * kBlockSide + 7 - i];
      sums[i] = left + right;
      differences[i] = left - right;
    }
    const int16_t outerSum = sums[0] + sums[3], innerSum = sums[1] + sums[2];
    const int16_t outer = sums[0] - sums[3], inner = sums[1] - sums[2];
    put(0, Product(outerSum, kOne) + Product(innerSum, kOne));
    put(4, Product(outerSum, kOne) - Product(innerSum, kOne));
    put(2, Product(outer, kEvenOuter) + Product(inner, kEvenCross));
    put(6, Product(outer, kEvenCross) + Product(inner, kEvenInner));
    for (size_t i = 0; i < 4; ++i) put(2 * i + 1, Dot(differences, kOdd[i]));
  }
  return out;
}

template <int kShift>
Coefficients InversePass(const Coefficients& in) {
  Coefficients out;
  for (size_t row = 0; row < kBlockSide; ++row) {
    const auto c = [&](size_t k) { return in[row * kBlockSide + k]; };
    const uint32_t sum = Product(c(0), kOne) + Product(c(4), kOne);
    const uint32_t difference = Product(c(0), kOne) - Product(c(4), kOne);
    const uint32_t outer = Product(c(2), kEvenOuter) + Product(c(6), kEvenCross);
    const uint32_t inner = Product(c(2), kEvenCross) + Product(c(6), kEvenInner);
    const std::array<uint32_t, 4> even{sum + outer, difference + inner, difference - inner, sum - outer};
    for (size_t i = 0; i < 4; ++i) {
      const uint32_t odd = Dot({c(1), c(3), c(5), c(7)}, kOdd[i]);
      out[i * kBlockSide + row] = Descale<kShift>(even[i] + odd);
      out[(7 - i) * kBlockSide + row] = Descale<kShift>(even[i] - odd);
    }
  }
  return out;
}

// The column pass leaves 14 bits, so the sum cannot overflow.
uint8_t ToSample(int16_t value) { return std::clamp<int16_t>(value + kSampleCentre, 0, 255); }

}  // namespace

Coefficients ForwardDCT(Bytes samples, size_t stride) {
  std::array<uint8_t, kBlockSize> gathered;
  for (size_t row = 0; row < kBlockSide; ++row) {
    std::memcpy(&gathered[row * kBlockSide], samples.subspan(row * stride, kBlockSide).data(), kBlockSide);
  }
  Coefficients block;
  std::ranges::transform(gathered, block.begin(), [](uint8_t sample) { return sample - kSampleCentre; });
  return ForwardPass<kColumnShift>(ForwardPass<kRowShift>(block));
}

void InverseDCT(const Coefficients& block, std::span<uint8_t> samples, size_t stride) {
  std::array<uint8_t, kBlockSize> clamped;
  std::ranges::transform(InversePass<kColumnShift>(InversePass<kRowShift>(block)), clamped.begin(), ToSample);
  for (size_t row = 0; row < kBlockSide; ++row) {
    std::memcpy(samples.subspan(row * stride, kBlockSide).data(), &clamped[row * kBlockSide], kBlockSide);
  }
}

namespace {

// Eight matrices of 8 x 8 bytes side by side: byte j of words[i][m] is element (i, j) of matrix m. Each is
// transposed in three steps that exchange ever larger squares, with the loops over the matrices; where the lanes meet
// rows of samples, that takes far fewer steps than moving the bytes one by one.
using ByteMatrices = std::array<std::array<uint64_t, kLaneBlocks>, kBlockSide>;

// Exchanges the upper right square of kSide bytes in a band of rows with the lower left one, in each matrix. The
// rows are distinct, which the compiler is told so that it makes one vector operation of each step.
template <unsigned kSide>
void ExchangeSquares(uint64_t* __restrict upper, uint64_t* __restrict lower) {
  constexpr unsigned kShift = 8 * kSide;
  constexpr uint64_t kLowHalves = kSide == 1 ? 0x00FF00FF00FF00FF : kSide == 2 ? 0x0000FFFF0000FFFF : 0xFFFFFFFF;
  for (size_t m = 0; m < kLaneBlocks; ++m) {
    const uint64_t exchanged = ((upper[m] >> kShift) ^ lower[m]) & kLowHalves;
    lower[m] ^= exchanged;
    upper[m] ^= exchanged << kShift;
  }
}

void Transpose(ByteMatrices& words) {
  for (size_t i = 0; i < kBlockSide; i += 2) ExchangeSquares<1>(words[i].data(), words[i + 1].data());
  for (size_t i : {0, 1, 4, 5}) ExchangeSquares<2>(words[i].data(), words[i + 2].data());
  for (size_t i = 0; i < 4; ++i) ExchangeSquares<4>(words[i].data(), words[i + 4].data());
}

// The samples of eight blocks side by side, sample k of block b at [k][b].
BlockLanes<uint8_t> GatheredLanes(Bytes samples, size_t stride) {
  ByteMatrices words;  // Sample x of block b in row y is byte x of words[b][y], and then byte b of words[x][y].
  for (size_t y = 0; y < kBlockSide; ++y) {
    const uint8_t* line = samples.subspan(y * stride, kBlockSide * kLaneBlocks).data();
    for (size_t b = 0; b < kLaneBlocks; ++b) std::memcpy(&words[b][y], line + b * kBlockSide, kBlockSide);
  }
  Transpose(words);
  BlockLanes<uint8_t> gathered;
  for (size_t y = 0; y < kBlockSide; ++y) {
    for (size_t x = 0; x < kBlockSide; ++x) std::memcpy(&gathered[y * kBlockSide + x], &words[x][y], kLaneBlocks);
  }
  return gathered;
}

// Both transforms in the multiplied-out form, whose every output is a sum of products of two 16-bit numbers taken in
// pairs: the processor's multiply-add does one pair for each of eight blocks in one step, and its sums wrap as the
// plain form's do. Lane b of a vector belongs to block b; a pair holds its first number in the low half of the lane and
// its second in the high half. Taking the low halves is the plain form's cut to 16 bits, of its inputs and of the
// sums and differences that it keeps in 16 bits, since the low 16 bits of a sum depend on those of its terms alone.
using WordLanes = int32_t __attribute__((vector_size(32)));   // A number for each block.
using SumLanes = uint32_t __attribute__((vector_size(32)));   // The same, for sums that wrap.
using HalfLanes = int16_t __attribute__((vector_size(32)));   // A pair for each block.
using ShortLanes = int16_t __attribute__((vector_size(16)));  // A 16-bit number for each block.
using ByteLanes = char __attribute__((vector_size(32)));      // Four samples for each block.
using QuadLanes = int64_t __attribute__((vector_size(32)));   // Eight samples of each of four blocks.

struct PairedLine {
  HalfLanes zeroFour, twoSix, oneThree, fiveSeven;  // The pairs of inputs 0 and 4, 2 and 6, 1 and 3, 5 and 7.
};

[[gnu::target("avx2"), gnu::always_inline]] inline HalfLanes Paired(ShortLanes low, ShortLanes high) {
  return __builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
}

[[gnu::target("avx2"), gnu::always_inline]] inline HalfLanes Paired(WordLanes low, WordLanes high) {
  return __builtin_bit_cast(HalfLanes, (low & 0xFFFF) | (high << 16));
}

[[gnu::target("avx2"), gnu::always_inline]] inline SumLanes MultiplyAdd(HalfLanes pairs, int16_t low, int16_t high) {
  const int32_t weights = static_cast<uint16_t>(low) | static_cast<int32_t>(static_cast<uint32_t>(high) << 16);
  return __builtin_bit_cast(SumLanes,
                            __builtin_ia32_pmaddwd256(pairs, __builtin_bit_cast(HalfLanes, WordLanes{} + weights)));
}

template <int kShift>
[[gnu::target("avx2"), gnu::always_inline]] inline WordLanes DescaledLanes(SumLanes sum) {
  return __builtin_bit_cast(WordLanes, sum + (1u << (kShift - 1))) >> kShift;
}

// Output k of the line goes to out[k * 8], before it is cut to 16 bits.
template <int kShift>
[[gnu::target("avx2"), gnu::always_inline]] inline void InversePairedLine(const PairedLine& line, WordLanes* out) {
  const SumLanes sum = MultiplyAdd(line.zeroFour, kOne, kOne), difference = MultiplyAdd(line.zeroFour, kOne, -kOne);
  const SumLanes outer = MultiplyAdd(line.twoSix, kEvenOuter, kEvenCross);
  const SumLanes inner = MultiplyAdd(line.twoSix, kEvenCross, kEvenInner);
  const std::array<SumLanes, 4> even{sum + outer, difference + inner, difference - inner, sum - outer};
  for (size_t i = 0; i < 4; ++i) {
    const SumLanes odd =
        MultiplyAdd(line.oneThree, kOdd[i][0], kOdd[i][1]) + MultiplyAdd(line.fiveSeven, kOdd[i][2], kOdd[i][3]);
    out[i * kBlockSide] = DescaledLanes<kShift>(even[i] + odd);
    out[(7 - i) * kBlockSide] = DescaledLanes<kShift>(even[i] - odd);
  }
}

[[gnu::target("avx2"), gnu::always_inline]] inline PairedLine PairsOf(const WordLanes* c) {
  return {Paired(c[0], c[4]), Paired(c[2], c[6]), Paired(c[1], c[3]), Paired(c[5], c[7])};
}

[[gnu::target("avx2"), gnu::always_inline]] inline PairedLine PairsOf(const std::array<int16_t, kLaneBlocks>* line) {
  std::array<ShortLanes, kBlockSide> c;
  static_assert(sizeof c[0] == sizeof line[0]);
  for (size_t k = 0; k < kBlockSide; ++k) std::memcpy(&c[k], line[k].data(), sizeof c[k]);
  return {Paired(c[0], c[4]), Paired(c[2], c[6]), Paired(c[1], c[3]), Paired(c[5], c[7])};
}

// Four samples of a row, x[0] to x[3], for eight blocks: bytes 4b to 4b + 3 of the lower half come to hold those of
// block b, and of the upper half those of block b + 4. The packing clamps them; the column pass leaves 14 bits, so
// neither the sum nor the first packing can overflow.
[[gnu::target("avx2"), gnu::always_inline]] inline ByteLanes PackedQuarters(const WordLanes* x) {
  const WordLanes centre = WordLanes{} + kSampleCentre;
  const HalfLanes low = __builtin_ia32_packssdw256(x[0] + centre, x[1] + centre);
  const HalfLanes high = __builtin_ia32_packssdw256(x[2] + centre, x[3] + centre);
  // Byte 4x + b of each half holds sample x of block b (or b + 4); put the four samples of each block together.
  const ByteLanes packed = __builtin_ia32_packuswb256(low, high);
  return __builtin_shufflevector(packed, packed, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 16, 20, 24, 28,
                                 17, 21, 25, 29, 18, 22, 26, 30, 19, 23, 27, 31);
}

// The eight samples of a row of eight blocks, from the column pass, become that row's 64 bytes.
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreRow(const WordLanes* x, uint8_t* line) {
  const WordLanes left = __builtin_bit_cast(WordLanes, PackedQuarters(x));
  const WordLanes right = __builtin_bit_cast(WordLanes, PackedQuarters(x + 4));
  // Blocks 0 and 1 then 4 and 5, and blocks 2 and 3 then 6 and 7.
  const QuadLanes outer = __builtin_bit_cast(QuadLanes, __builtin_shufflevector(left, right, 0, 8, 1, 9, 4, 12, 5, 13));
  const QuadLanes inner =
      __builtin_bit_cast(QuadLanes, __builtin_shufflevector(left, right, 2, 10, 3, 11, 6, 14, 7, 15));
  const QuadLanes first = __builtin_shufflevector(outer, inner, 0, 1, 4, 5);
  const QuadLanes second = __builtin_shufflevector(outer, inner, 2, 3, 6, 7);
  std::memcpy(line, &first, sizeof first);
  std::memcpy(line + sizeof first, &second, sizeof second);
}

[[gnu::target("avx2"), gnu::flatten]] void InverseLanesWide(const BlockLanes<int16_t>& blocks,
                                                            std::span<uint8_t> samples, size_t stride) {
  std::array<WordLanes, kBlockSize> columns, rows;
  for (size_t n = 0; n < kBlockSide; ++n) InversePairedLine<kRowShift>(PairsOf(&blocks[n * kBlockSide]), &columns[n]);
  for (size_t n = 0; n < kBlockSide; ++n) InversePairedLine<kColumnShift>(PairsOf(&columns[n * kBlockSide]), &rows[n]);
  for (size_t y = 0; y < kBlockSide; ++y) {
    StoreRow(&rows[y * kBlockSide], samples.subspan(y * stride, kBlockSide * kLaneBlocks).data());
  }
}

// A pass over a line of eight blocks, input i at c[i], in lanes of 16 or 32 bits; its output k goes to out[k * 8], so
// that the next pass reads the lines of this one's output.
template <int kShift, class Lanes>
[[gnu::target("avx2"), gnu::always_inline]] inline void ForwardPairedLine(const Lanes* c, WordLanes* out) {
  std::array<Lanes, 4> sums, differences;
  for (size_t i = 0; i < 4; ++i) {
    sums[i] = c[i] + c[7 - i];
    differences[i] = c[i] - c[7 - i];
  }
  const HalfLanes whole = Paired(sums[0] + sums[3], sums[1] + sums[2]);
  const HalfLanes even = Paired(sums[0] - sums[3], sums[1] - sums[2]);
  out[0] = DescaledLanes<kShift>(MultiplyAdd(whole, kOne, kOne));
  out[4 * kBlockSide] = DescaledLanes<kShift>(MultiplyAdd(whole, kOne, -kOne));
  out[2 * kBlockSide] = DescaledLanes<kShift>(MultiplyAdd(even, kEvenOuter, kEvenCross));
  out[6 * kBlockSide] = DescaledLanes<kShift>(MultiplyAdd(even, kEvenCross, kEvenInner));
  const HalfLanes first = Paired(differences[0], differences[1]), second = Paired(differences[2], differences[3]);
  for (size_t i = 0; i < 4; ++i) {
    out[(2 * i + 1) * kBlockSide] =
        DescaledLanes<kShift>(MultiplyAdd(first, kOdd[i][0], kOdd[i][1]) + MultiplyAdd(second, kOdd[i][2], kOdd[i][3]));
  }
}

// From samples, the column pass leaves coefficients of 12 bits, so packing them to 16 bits loses nothing.
[[gnu::target("avx2"), gnu::flatten]] void ForwardLanesWide(Bytes samples, size_t stride, BlockLanes<int16_t>& out) {
  using SamplePairs = uint8_t __attribute__((vector_size(16)));
  const BlockLanes<uint8_t> gathered = GatheredLanes(samples, stride);
  std::array<ShortLanes, kBlockSize> centred;
  for (size_t k = 0; k < kBlockSize; k += 2) {
    SamplePairs values;
    std::memcpy(&values, gathered[k].data(), sizeof values);
    const HalfLanes pair = __builtin_convertvector(values, HalfLanes) - kSampleCentre;
    centred[k] = __builtin_shufflevector(pair, pair, 0, 1, 2, 3, 4, 5, 6, 7);
    centred[k + 1] = __builtin_shufflevector(pair, pair, 8, 9, 10, 11, 12, 13, 14, 15);
  }
  std::array<WordLanes, kBlockSize> rows, columns;
  for (size_t n = 0; n < kBlockSide; ++n) ForwardPairedLine<kRowShift>(&centred[n * kBlockSide], &rows[n]);
  for (size_t n = 0; n < kBlockSide; ++n) ForwardPairedLine<kColumnShift>(&rows[n * kBlockSide], &columns[n]);
  for (size_t k = 0; k < kBlockSize; k += 2) {
    const QuadLanes packed = __builtin_bit_cast(QuadLanes, __builtin_ia32_packssdw256(columns[k], columns[k + 1]));
    const QuadLanes coefficients = __builtin_shufflevector(packed, packed, 0, 2, 1, 3);
    std::memcpy(out[k].data(), &coefficients, sizeof coefficients);
  }
}

// Without wide vectors the side-by-side form is slower than the plain one, block by block.
void ForwardEachBlock(Bytes samples, size_t stride, BlockLanes<int16_t>& out) {
  for (size_t b = 0; b < kLaneBlocks; ++b) {
    const Coefficients block = ForwardDCT(samples.subspan(b * kBlockSide), stride);
    for (size_t k = 0; k < kBlockSize; ++k) out[k][b] = block[k];
  }
}

void InverseEachBlock(const BlockLanes<int16_t>& blocks, std::span<uint8_t> samples, size_t stride) {
  for (size_t b = 0; b < kLaneBlocks; ++b) {
    Coefficients block;
    for (size_t k = 0; k < kBlockSize; ++k) block[k] = blocks[k][b];
    InverseDCT(block, samples.subspan(b * kBlockSide), stride);
  }
}

}  // namespace

ForwardLanesKernel ForwardLanesFor(VectorWidth width) {
  return width == VectorWidth::Wide ? ForwardLanesWide : ForwardEachBlock;
}

InverseLanesKernel InverseLanesFor(VectorWidth width) {
  return width == VectorWidth::Wide ? InverseLanesWide : InverseEachBlock;
}

void FillFlatBlock(int16_t dc, std::span<uint8_t> samples, size_t stride) {
  const uint8_t sample = ToSample(Descale<kColumnShift>(Product(Descale<kRowShift>(Product(dc, kOne)), kOne)));
  for (size_t row = 0; row < kBlockSide; ++row) std::ranges::fill(samples.subspan(row * stride, kBlockSide), sample);
}

}  // namespace quorix::xie::jpeg
