#include "server/xie/codecs/jpeg/decompressor.h"

#include <algorithm>

#include "server/xie/codecs/jpeg/dct.h"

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

DecodeStatus JPEGDecompressor::start(CodedInput& input) {
  if (const DecodeStatus status = headers_.read(input); status != DecodeStatus::Ready) return status;
  layout_ = LayOut(frame());
  if (!layout_ || (upsample_ && !layout_->hasWholeRatios())) return DecodeStatus::Failed;
  for (const Layout::Sampling sampling : layout_->components) {
    components_.emplace_back(layout_->paddedWidth(sampling), kMCURowsHeld * sampling.down * kBlockSide);
  }
  entropy_ = HuffmanDecoder::make(frame());
  return entropy_ ? DecodeStatus::Ready : DecodeStatus::Failed;
}

DecodeStatus JPEGDecompressor::decodeMCURow(CodedInput& input) {
  for (; mcusDone_ < layout_->mcusAcross; ++mcusDone_) {
    if (const DecodeStatus status = entropy_->startMCU(input); status != DecodeStatus::Ready) return status;
    for (const uint8_t component : frame().scanOrder) decodeBlocks(component);
    if (!entropy_->finishMCU()) return DecodeStatus::Failed;
  }
  mcusDone_ = 0;
  ++mcuRowsDone_;
  return DecodeStatus::Ready;
}

void JPEGDecompressor::decodeBlocks(size_t component) {
  SampleRows& rows = components_[component];
  const Layout::Sampling sampling = layout_->components[component];
  for (size_t down = 0; down < sampling.down; ++down) {
    const auto blockRow = rows.from((mcuRowsDone_ * sampling.down + down) * kBlockSide);
    for (size_t across = 0; across < sampling.across; ++across) {
      const auto samples = blockRow.subspan((mcusDone_ * sampling.across + across) * kBlockSide);
      Coefficients block{};
      if (entropy_->decodeBlock(component, block)) {
        transforms_.inverse(block, samples, rows.width());
      } else {
        FillFlatBlock(block[0], samples, rows.width());
      }
    }
  }
}

void JPEGDecompressor::readLine(size_t component, std::span<uint8_t> out) const {
  const SampleRows& rows = components_[component];
  const Layout::Sampling sampling = layout_->components[component], largest = layout_->largest;
  const size_t y = linesDone_ - 1, rowsPerMCU = sampling.down * kBlockSide;
  out = out.first(frame().width);
  if (upsample_) {
    return Upsample(rows, layout_->mcuRowCount * rowsPerMCU, largest.across / sampling.across,
                    largest.down / sampling.down, y, out);
  }
  const size_t mcuRow = y / layout_->mcuRowLines(), row = y % layout_->mcuRowLines();
  const size_t trueWidth = CeilDiv(out.size() * sampling.across, largest.across);
  const Bytes samples = row < rowsPerMCU ? rows.row(mcuRow * rowsPerMCU + row).first(trueWidth) : Bytes();
  std::fill(std::ranges::copy(samples, out.begin()).out, out.end(), 0);
}

}  // namespace quorix::xie
