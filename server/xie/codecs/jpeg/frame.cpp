/*
 * Turns raw Huffman counts into codes, and sampling factors into the MCU geometry that decoding
 * relies on. Input that breaks a limit gives nothing rather than a partial result.
 */
#include "server/xie/codecs/jpeg/frame.h"

#include <algorithm>
#include <numeric>

namespace quorix::xie::jpeg {
namespace {

constexpr size_t kMaxSymbols = 256;

bool IsFactor(uint8_t factor) { return factor >= 1 && factor <= 4; }

}  // namespace

std::optional<HuffmanTable> ReadHuffmanTable(ByteReader& reader) {
  const auto bits = reader.read<decltype(HuffmanTable::bits)>();
  if (!bits) return std::nullopt;
  // Sixteen counts of up to 255 can ask for 4080 symbols, hence the separate limit below. On
  // success huffval has exactly as many symbols as the counts promise, which AssignCodes relies on
  // when it indexes it.
  const auto symbols = reader.bytes(std::accumulate(bits->begin(), bits->end(), size_t{0}));
  if (!symbols || symbols->size() > kMaxSymbols) return std::nullopt;
  return HuffmanTable{*bits, {symbols->begin(), symbols->end()}};
}

std::optional<std::vector<HuffmanCode>> AssignCodes(const HuffmanTable& table) {
  std::vector<HuffmanCode> codes;
  uint32_t next = 0;
  // Doubling appends a 0 bit to the next free code. Counts of 0, 1, 5, 1 give 00, then 010 to 110,
  // then 1110.
  for (uint8_t length = 1; length <= kLongestCode; ++length, next *= 2) {
    // Checked before any code of this length is assigned, so each fits in its length and in 16
    // bits.
    if (next + table.bits[length - 1] > 1u << length) return std::nullopt;
    for (int i = 0; i < table.bits[length - 1]; ++i) {
      codes.push_back({static_cast<uint16_t>(next++), length, table.huffval[codes.size()]});
    }
  }
  return codes;
}

bool Layout::hasWholeRatios() const {
  return std::ranges::all_of(components, [this](Sampling sampling) {
    return largest.across % sampling.across == 0 && largest.down % sampling.down == 0;
  });
}

std::optional<Layout> LayOut(const Frame& frame) {
  Layout layout;
  size_t blockCount = 0;
  for (const JPEGComponent& component : frame.components) {
    if (!IsFactor(component.horizontalFactor) || !IsFactor(component.verticalFactor)) return std::nullopt;
    // A component that is alone has an MCU of one block, whatever its factors.
    Layout::Sampling sampling{1, 1};
    if (frame.components.size() > 1) sampling = {component.horizontalFactor, component.verticalFactor};
    layout.components.push_back(sampling);
    layout.largest = {std::max(layout.largest.across, sampling.across), std::max(layout.largest.down, sampling.down)};
    blockCount += sampling.across * sampling.down;
  }
  if (blockCount > kMaxMCUBlocks) return std::nullopt;
  // Partial MCUs count as whole: a width of 35 with two blocks across takes 3 MCUs of 16 pixels.
  layout.mcusAcross = CeilDiv(frame.width, layout.largest.across * kBlockSide);
  layout.mcuRowCount = CeilDiv(frame.height, layout.mcuRowLines());
  return layout;
}

}  // namespace quorix::xie::jpeg
