/*
 * Decodes a baseline JPEG stream on demand, one line per successful call. The first calls read the
 * headers and size the buffers; after that, MCU rows are decoded only when the next line needs
 * them. Entropy decoding first gathers the coefficients of a whole MCU row in groups of eight
 * blocks, and the inverse transform then turns them into samples for readLine. The counts of MCUs,
 * MCU rows and lines done keep their values when input runs out, so the same call can be repeated
 * with more.
 */
#include "server/xie/codecs/jpeg/decompressor.h"

#include <algorithm>

namespace quorix::xie {

using namespace jpeg;

namespace {

// Interpolation looks one sample row into the MCU rows above and below.
constexpr size_t kMCURowsHeld = 3;

}  // namespace

DecodeStatus JPEGDecompressor::decodeLine(CodedInput& input) {
  DecodeStatus status = entropy_ ? DecodeStatus::Ready : start(input);
  if (status != DecodeStatus::Ready) return status;
  const size_t rowsNeeded = std::min(linesDone_ / layout_->mcuRowLines() + 1 + upsample_, layout_->mcuRowCount);
  while (status == DecodeStatus::Ready && mcuRowsDone_ < rowsNeeded) status = decodeMCURow(input);
  if (status == DecodeStatus::Ready) ++linesDone_;
  return status;
}

// entropy_ is set last and marks the start as done. Until the headers are complete, decodeLine
// comes back here, and returns before any buffer has been added.
DecodeStatus JPEGDecompressor::start(CodedInput& input) {
  if (const DecodeStatus status = headers_.read(input); status != DecodeStatus::Ready) return status;
  layout_ = LayOut(frame());
  // When upsampling, readLine divides the largest factor by the component's own, and a ratio such
  // as 3 to 2 would lose its remainder.
  if (!layout_ || (upsample_ && !layout_->hasWholeRatios())) return DecodeStatus::Failed;
  for (const Layout::Sampling sampling : layout_->components) {
    components_.emplace_back(layout_->paddedWidth(sampling), kMCURowsHeld * sampling.down * kBlockSide);
    const size_t groupsAcross = CeilDiv(layout_->mcusAcross * sampling.across, kLaneBlocks);
    coefficients_.push_back({std::vector<BlockLanes<int16_t>>(groupsAcross * sampling.down),
                             std::vector<uint8_t>(groupsAcross * sampling.down), groupsAcross});
  }
  entropy_ = HuffmanDecoder::make(frame());
  return entropy_ ? DecodeStatus::Ready : DecodeStatus::Failed;
}

DecodeStatus JPEGDecompressor::decodeMCURow(CodedInput& input) {
  // decodeBlock needs zeroed blocks, and the hasAC flags are only ORed into. If input runs out
  // before the first MCU this runs again, with nothing to lose.
  if (mcusDone_ == 0) {
    for (RowCoefficients& component : coefficients_) {
      std::ranges::fill(component.groups, BlockLanes<int16_t>{});
      std::ranges::fill(component.hasAC, 0);
    }
  }
  for (; mcusDone_ < layout_->mcusAcross; ++mcusDone_) {
    if (const DecodeStatus status = entropy_->startMCU(input); status != DecodeStatus::Ready) return status;
    for (const uint8_t component : frame().scanOrder) decodeBlocks(component);
    if (!entropy_->finishMCU()) return DecodeStatus::Failed;
  }
  for (size_t component = 0; component < components_.size(); ++component) transformBlocks(component);
  mcusDone_ = 0;
  ++mcuRowsDone_;
  return DecodeStatus::Ready;
}

void JPEGDecompressor::decodeBlocks(size_t component) {
  RowCoefficients& coefficients = coefficients_[component];
  const Layout::Sampling sampling = layout_->components[component];
  for (size_t down = 0; down < sampling.down; ++down) {
    for (size_t across = 0; across < sampling.across; ++across) {
      // With two blocks across, the second block of MCU 5 is block 11, which is lane 3 of group 1.
      const size_t block = mcusDone_ * sampling.across + across;
      const size_t group = down * coefficients.groupsAcross + block / kLaneBlocks;
      coefficients.hasAC[group] |= entropy_->decodeBlock(component, coefficients.groups[group], block % kLaneBlocks);
    }
  }
}

// Eight blocks at a time; those of the last group that lie past the row go to a tile that is wide enough for eight.
// A group of blocks that are all flat is filled instead.
void JPEGDecompressor::transformBlocks(size_t component) {
  const RowCoefficients& coefficients = coefficients_[component];
  SampleRows& rows = components_[component];
  const Layout::Sampling sampling = layout_->components[component];
  const size_t blocksAcross = rows.width() / kBlockSide, stride = rows.width();
  constexpr size_t kGroupWidth = kLaneBlocks * kBlockSide;
  std::array<uint8_t, kGroupWidth * kBlockSide> tail;
  for (size_t down = 0; down < sampling.down; ++down) {
    // Rows are numbered from the top of the image, although only three MCU rows are held.
    const auto blockRow = rows.from((mcuRowsDone_ * sampling.down + down) * kBlockSide);
    for (size_t first = 0, group = down * coefficients.groupsAcross; first < blocksAcross;
         first += kLaneBlocks, ++group) {
      const size_t count = std::min(kLaneBlocks, blocksAcross - first);
      const BlockLanes<int16_t>& blocks = coefficients.groups[group];
      const auto samples = blockRow.subspan(first * kBlockSide);
      if (!coefficients.hasAC[group]) {
        for (size_t b = 0; b < count; ++b) FillFlatBlock(blocks[0][b], samples.subspan(b * kBlockSide), stride);
      } else if (count == kLaneBlocks) {
        transform_(blocks, samples, stride);
      } else {
        // In a row of 11 blocks the last group has 3, so 24 samples of each tile row are copied.
        // Writing all eight blocks in place would run past the end of the row.
        transform_(blocks, tail, kGroupWidth);
        for (size_t y = 0; y < kBlockSide; ++y) {
          std::ranges::copy(Bytes(tail).subspan(y * kGroupWidth, count * kBlockSide), samples.begin() + y * stride);
        }
      }
    }
  }
}

void JPEGDecompressor::readLine(size_t component, std::span<uint8_t> out) const {
  const SampleRows& rows = components_[component];
  const Layout::Sampling sampling = layout_->components[component], largest = layout_->largest;
  // decodeLine has already counted the current line, so it must have returned Ready at least once.
  const size_t y = linesDone_ - 1, rowsPerMCU = sampling.down * kBlockSide;
  out = out.first(frame().width);
  if (upsample_) {
    return sampling_.upsample(rows, layout_->mcuRowCount * rowsPerMCU, largest.across / sampling.across,
                              largest.down / sampling.down, y, out);
  }
  const size_t mcuRow = y / layout_->mcuRowLines(), row = y % layout_->mcuRowLines();
  const size_t trueWidth = CeilDiv(out.size() * sampling.across, largest.across);
  const Bytes samples = row < rowsPerMCU ? rows.row(mcuRow * rowsPerMCU + row).first(trueWidth) : Bytes();
  std::fill(std::ranges::copy(samples, out.begin()).out, out.end(), 0);
}

}  // namespace quorix::xie
