/*
 * Buffers incoming lines, one buffer per component, until a row of MCUs is full, then transforms,
 * quantises and entropy-codes that row. The constructor settles frame, layout and buffers, and
 * throws if any of them cannot be had. After that encodeLine drives everything: it pads lines on
 * the right, and at the last one fills up the row of MCUs and closes the stream. Within a row,
 * transformBlocks leaves quantised groups of eight blocks that encodeMCURow then picks out in
 * interleaved order.
 */
#include "server/xie/codecs/jpeg/compressor.h"

#include <algorithm>

#include "server/xie/codecs/jpeg/encoding_defaults.h"
#include "server/xie/codecs/jpeg/marker_writer.h"
#include "server/xie/engine/flo_error.h"

namespace quorix::xie {

using namespace jpeg;

namespace {

template <class T>
T Required(std::optional<T> value) {
  if (!value) throw ElementError(FloErrorCode::Implementation);
  return std::move(*value);
}

}  // namespace

// The members depend on one another in their order of declaration: the layout is worked out from
// frame_, so frame_ must stay ahead of it.
JPEGCompressor::JPEGCompressor(const EncodeParams& coding, size_t componentCount, uint32_t width, uint32_t height)
    : frame_(Required(DescribeFrame(coding, componentCount, width, height))),
      layout_(Required(LayOut(frame_))),
      entropy_(frame_) {
  if (!layout_.hasWholeRatios()) throw ElementError(FloErrorCode::Implementation);
  for (const Layout::Sampling sampling : layout_.components) {
    Component component{SampleRows(layout_.paddedWidth(layout_.largest), layout_.mcuRowLines())};
    // Only a component sampled more coarsely than the largest gets a second buffer; the others are
    // transformed straight from the full one.
    if (sampling.across < layout_.largest.across || sampling.down < layout_.largest.down) {
      component.reduced.emplace(layout_.paddedWidth(sampling), sampling.down * kBlockSide);
    }
    // Rounded up, so a padded width of 80 samples gives 10 blocks and 2 groups, the second with 2
    // blocks in use.
    component.groupsAcross = CeilDiv(layout_.paddedWidth(sampling) / kBlockSide, kLaneBlocks);
    component.quantised.resize(component.groupsAcross * sampling.down);
    components_.push_back(std::move(component));
  }
}

void JPEGCompressor::encodeLine(std::span<const Bytes> lines, std::vector<uint8_t>& out) {
  if (isComplete()) return;
  if (linesDone_ == 0) WriteHeaders(frame_, out);
  for (size_t index = 0; index < components_.size(); ++index) {
    const Bytes line = lines[index].first(frame_.width);
    const auto row = components_[index].full.row(linesDone_);
    // The last sample is repeated up to the padded width, so the line must hold at least one.
    std::fill(std::ranges::copy(line, row.begin()).out, row.end(), line.back());
  }
  ++linesDone_;
  // Tested before the row boundary, so a last line that also fills its row of MCUs has that row
  // encoded once.
  if (isComplete()) {
    repeatLastLine();
    encodeMCURow(out);
    entropy_.finish(out);
    WriteTrailer(out);
  } else if (linesDone_ % layout_.mcuRowLines() == 0) {
    encodeMCURow(out);
  }
}

void JPEGCompressor::repeatLastLine() {
  for (Component& component : components_) {
    for (size_t y = linesDone_; y % layout_.mcuRowLines() != 0; ++y) {
      std::ranges::copy(component.full.row(y - 1), component.full.row(y).begin());
    }
  }
}

void JPEGCompressor::encodeMCURow(std::vector<uint8_t>& out) {
  for (size_t index = 0; index < components_.size(); ++index) transformBlocks(index);
  for (size_t mcu = 0; mcu < layout_.mcusAcross; ++mcu) {
    for (size_t index = 0; index < components_.size(); ++index) {
      const Layout::Sampling sampling = layout_.components[index];
      for (size_t down = 0; down < sampling.down; ++down) {
        for (size_t across = 0; across < sampling.across; ++across) {
          const Component& component = components_[index];
          // With two blocks across, the second block of MCU 5 is block 11 of its row: group 1,
          // lane 3.
          const size_t block = mcu * sampling.across + across;
          const size_t group = down * component.groupsAcross + block / kLaneBlocks;
          entropy_.encodeQuantised(index, component.quantised[group], block % kLaneBlocks, out);
        }
      }
    }
  }
}

// Eight blocks at a time; the last few of a row go through a copy that is wide enough for eight.
void JPEGCompressor::transformBlocks(size_t index) {
  Component& component = components_[index];
  if (component.reduced) sampling_.downsample(component.full, *component.reduced);
  const SampleRows& rows = component.reduced ? *component.reduced : component.full;
  const size_t blocksAcross = rows.width() / kBlockSide, stride = rows.width();
  constexpr size_t kGroupWidth = kLaneBlocks * kBlockSide;
  std::array<uint8_t, kGroupWidth * kBlockSide> tail{};
  BlockLanes<int16_t> coefficients;
  for (size_t down = 0; down < layout_.components[index].down; ++down) {
    const Bytes blockRow = rows.from(down * kBlockSide);
    for (size_t first = 0; first < blocksAcross; first += kLaneBlocks) {
      const size_t count = std::min(kLaneBlocks, blocksAcross - first);
      if (count == kLaneBlocks) {
        transform_(blockRow.subspan(first * kBlockSide), stride, coefficients);
      } else {
        // The kernel reads 64 samples from each line, which here would run past the end of the
        // row. Lanes from count upwards stay zero.
        for (size_t y = 0; y < kBlockSide; ++y) {
          std::ranges::copy(blockRow.subspan(y * stride + first * kBlockSide, count * kBlockSide),
                            tail.begin() + y * kGroupWidth);
        }
        transform_(tail, kGroupWidth, coefficients);
      }
      entropy_.quantiseLanes(index, coefficients,
                             component.quantised[down * component.groupsAcross + first / kLaneBlocks]);
    }
  }
}

}  // namespace quorix::xie
