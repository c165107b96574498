// The 8 x 8 discrete cosine transform in fixed point. Every rounding step is part of the result, and the sums wrap, so
// any coefficients at all give the same samples everywhere.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_DCT_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_DCT_H

#include <span>

#include "server/xie/codecs/jpeg/frame.h"
#include "server/xie/codecs/vector_width.h"

namespace quorix::xie::jpeg {

// In both, `samples` starts at the block's top left sample and has `stride` bytes from one row to the next. These are
// the plain forms, which the faster kernels below must match.
Coefficients ForwardDCT(Bytes samples, size_t stride);
void InverseDCT(const Coefficients& block, std::span<uint8_t> samples, size_t stride);

// Eight blocks side by side, for transforms that work on all eight at once: value k of block b is at [k][b].
constexpr size_t kLaneBlocks = 8;
template <class T>
using BlockLanes = std::array<std::array<T, kLaneBlocks>, kBlockSize>;

// The forward transform of the eight blocks that start at `samples`, 8 samples apart, as ForwardDCT gives it.
using ForwardLanesKernel = void (*)(Bytes samples, size_t stride, BlockLanes<int16_t>& out);
ForwardLanesKernel ForwardLanesFor(VectorWidth width);

// The inverse transform of eight blocks, as InverseDCT gives it, into eight blocks side by side at `samples`.
using InverseLanesKernel = void (*)(const BlockLanes<int16_t>& blocks, std::span<uint8_t> samples, size_t stride);
InverseLanesKernel InverseLanesFor(VectorWidth width);

// The same as InverseDCT for a block that has no AC coefficients.
void FillFlatBlock(int16_t dc, std::span<uint8_t> samples, size_t stride);

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_DCT_H
