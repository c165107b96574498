#include "server/xie/codecs/jpeg/huffman_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "server/xie/engine/flo_error.h"

namespace quorix::xie::jpeg {
namespace {

// No coefficient takes more than a word, and the writer stores a word at a time.
constexpr size_t kRoomForBlock = (kBlockSize + 2) * sizeof(uint32_t);

}  // namespace

HuffmanEncoder::HuffmanEncoder(const Frame& frame, VectorWidth width)
    : lanesQuantiser_(width == VectorWidth::Wide ? quantiseLanesWide : quantiseLanesPlain),
      coder_(width == VectorWidth::Wide ? &HuffmanEncoder::codeWide : &HuffmanEncoder::code<true>) {
  for (const JPEGComponent& described : frame.components) {
    Component component{codesBySymbol(*frame.dcTables[described.dcTableSlot]),
                        codesBySymbol(*frame.acTables[described.acTableSlot])};
    component.direct = directCodes(component.ac);
    const QuantTable& steps = *frame.quantTables[described.quantTableSlot];
    for (size_t i = 0; i < kBlockSize; ++i) {
      component.halfSteps[i] = steps[i] / 2;
      component.reciprocals[i] = 1.0f / steps[i];
      component.halfStepLanes[i].fill(component.halfSteps[i]);
      component.reciprocalLanes[i].fill(component.reciprocals[i]);
    }
    components_.push_back(component);
  }
}

HuffmanEncoder::CodeTable HuffmanEncoder::codesBySymbol(const HuffmanTable& table) {
  const auto codes = AssignCodes(table);
  if (!codes) throw ElementError(FloErrorCode::Implementation);
  CodeTable bySymbol;
  for (const HuffmanCode& code : *codes) bySymbol[code.symbol] = code;
  return bySymbol;
}

HuffmanEncoder::DirectCodes HuffmanEncoder::directCodes(const CodeTable& ac) {
  DirectCodes direct{};
  for (unsigned zeros = 0; zeros < direct.size(); ++zeros) {
    for (int value = 1 - kDirectLimit; value < kDirectLimit; ++value) {
      const unsigned category = std::bit_width<unsigned>(std::abs(value));
      const HuffmanCode code = ac[zeros << 4 | category];
      if (value == 0 || code.length == 0) continue;
      const uint32_t extra = (value - (value < 0)) & ((1u << category) - 1);
      direct[zeros][value + kDirectLimit] = (code.length + category) << 24 | (code.bits << category | extra);
    }
  }
  return direct;
}

// (magnitude + step / 2) / step without dividing. The added half keeps the quotient 1/510 or more from a whole number,
// far beyond the error of a float, so truncating it is exact.
Coefficients HuffmanEncoder::quantise(const Coefficients& block, const Component& component) {
  Coefficients quantised;
  for (size_t i = 0; i < kBlockSize; ++i) {
    const int16_t magnitude = std::max<int16_t>(block[i], -block[i]) + component.halfSteps[i];
    const auto quotient = static_cast<int16_t>((magnitude + 0.5f) * component.reciprocals[i]);
    quantised[i] = block[i] < 0 ? -quotient : quotient;
  }
  return quantised;
}

// The same for eight blocks at once: the loop over the blocks is one vector operation.
void HuffmanEncoder::quantiseLanesPlain(const BlockLanes<int16_t>& blocks, const Component& component,
                                        QuantisedBlocks& out) {
  BlockLanes<int16_t> quantised;
  for (size_t i = 0; i < kBlockSize; ++i) {
    for (size_t b = 0; b < kLaneBlocks; ++b) {
      const int16_t value = blocks[i][b];
      const int16_t magnitude = std::max<int16_t>(value, -value) + component.halfStepLanes[i][b];
      const auto quotient = static_cast<int16_t>((magnitude + 0.5f) * component.reciprocalLanes[i][b]);
      quantised[i][b] = value < 0 ? -quotient : quotient;
    }
  }
  arrange(quantised, out);
}

[[gnu::target("avx2"), gnu::flatten]] void HuffmanEncoder::quantiseLanesWide(const BlockLanes<int16_t>& blocks,
                                                                             const Component& component,
                                                                             QuantisedBlocks& out) {
  quantiseLanesPlain(blocks, component, out);
}

void HuffmanEncoder::quantiseLanes(size_t index, const BlockLanes<int16_t>& blocks, QuantisedBlocks& out) const {
  lanesQuantiser_(blocks, components_[index], out);
}

// Whole lines of eight coefficients move into zigzag order. For the flags, each line of eight becomes a word with one
// byte for each block; eight such words shifted by 0 to 7 and joined give each block the eight bits of those lines
// in its byte. That spares a branch for each coefficient when the blocks are coded.
void HuffmanEncoder::arrange(const BlockLanes<int16_t>& quantised, QuantisedBlocks& out) {
  for (size_t k = 0; k < kBlockSize; ++k) out.zigzag[k] = quantised[kNaturalOrder[k]];
  std::array<std::array<uint8_t, kLaneBlocks>, kBlockSize> isCoded;
  for (size_t k = 0; k < kBlockSize; ++k) {
    for (size_t b = 0; b < kLaneBlocks; ++b) isCoded[k][b] = out.zigzag[k][b] != 0;
  }
  out.coded.fill(0);
  for (size_t first = 0; first < kBlockSize; first += 8) {
    uint64_t bits = 0;
    for (size_t j = 0; j < 8; ++j) {
      uint64_t flags;
      std::memcpy(&flags, &isCoded[first + j], sizeof flags);
      bits |= flags << j;
    }
    for (size_t b = 0; b < kLaneBlocks; ++b) out.coded[b] |= (bits >> 8 * b & 0xFF) << first;
  }
  for (uint64_t& coded : out.coded) coded &= ~uint64_t{1};  // The DC coefficient is coded apart.
}

inline void HuffmanEncoder::BitWriter::put(uint32_t value, unsigned length, std::span<uint8_t> buffer) {
  bits = bits << length | value;
  count += length;
  const uint64_t word = __builtin_bswap64(bits << (64 - count));
  std::memcpy(buffer.subspan(size, sizeof word).data(), &word, sizeof word);
  size += count / 8;
  count %= 8;
}

inline void HuffmanEncoder::BitWriter::putSymbol(const CodeTable& codes, unsigned zeros, int value,
                                                 std::span<uint8_t> buffer) {
  const unsigned category = std::bit_width<unsigned>(std::abs(value));
  const HuffmanCode code = codes[zeros << 4 | category];
  if (code.length == 0) throw ElementError(FloErrorCode::Implementation);
  const uint32_t extra = (value - (value < 0)) & ((1u << category) - 1);
  put(code.bits << category | extra, code.length + category, buffer);
}

void HuffmanEncoder::encodeBlock(size_t index, const Coefficients& block, std::vector<uint8_t>& out) {
  const Coefficients quantised = quantise(block, components_[index]);
  BlockLanes<int16_t> lanes{};
  for (size_t k = 0; k < kBlockSize; ++k) lanes[k][0] = quantised[k];
  QuantisedBlocks arranged;
  arrange(lanes, arranged);
  code<false>(index, arranged, 0, out);
}

// The shifts and bit counts of the coder are single instructions there.
[[gnu::target("avx2,bmi,bmi2"), gnu::flatten]] void HuffmanEncoder::codeWide(size_t index,
                                                                             const QuantisedBlocks& blocks, size_t lane,
                                                                             std::vector<uint8_t>& out) {
  code<true>(index, blocks, lane, out);
}

// The plain coder, or with most AC coefficients looked up whole.
template <bool kWhole>
void HuffmanEncoder::code(size_t index, const QuantisedBlocks& blocks, size_t lane, std::vector<uint8_t>& out) {
  if (unstuffed_.size() - writer_.size < kRoomForBlock) drain(out);
  Component& component = components_[index];
  const auto zigzag = [&](size_t k) { return blocks.zigzag[k][lane]; };
  uint64_t pending = blocks.coded[lane];

  BitWriter writer = writer_;  // A copy can live in registers.
  writer.putSymbol(component.dc, 0, zigzag(0) - component.dcPrediction, unstuffed_);
  component.dcPrediction = zigzag(0);
  unsigned last = 0;
  for (; pending; pending &= pending - 1) {
    const unsigned k = std::countr_zero(pending);
    unsigned zeros = k - last - 1;
    for (; zeros >= 16; zeros -= 16) writer.putSymbol(component.ac, kSixteenZeros >> 4, 0, unstuffed_);
    const int value = zigzag(k);
    last = k;
    if constexpr (kWhole) {
      const unsigned place = value + kDirectLimit;
      const uint32_t direct = place < 2 * kDirectLimit ? component.direct[zeros][place] : 0;
      if (direct != 0) {
        writer.put(direct & 0xFFFFFF, direct >> 24, unstuffed_);
        continue;
      }
    }
    writer.putSymbol(component.ac, zeros, value, unstuffed_);
  }
  if (last < kBlockSize - 1) writer.putSymbol(component.ac, kEndOfBlock, 0, unstuffed_);
  writer_ = writer;
}

void HuffmanEncoder::finish(std::vector<uint8_t>& out) {
  writer_.put(0x7F, 7, unstuffed_);  // Ones fill the last byte; those left over are dropped.
  drain(out);
}

void HuffmanEncoder::drain(std::vector<uint8_t>& out) {
  const auto end = unstuffed_.begin() + writer_.size;
  for (auto start = unstuffed_.begin(); start != end;) {
    const auto prefix = std::find(start, end, kMarkerPrefix);
    out.insert(out.end(), start, prefix);
    if (prefix == end) break;
    out.insert(out.end(), {kMarkerPrefix, 0});
    start = prefix + 1;
  }
  writer_.size = 0;
}

}  // namespace quorix::xie::jpeg
