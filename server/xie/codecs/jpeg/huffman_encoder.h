// Quantises blocks and codes them with the baseline Huffman scheme of T.81 F.1.2, stuffing a zero after each 0xFF.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_HUFFMAN_ENCODER_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_HUFFMAN_ENCODER_H

#include <vector>

#include "server/xie/codecs/jpeg/dct.h"
#include "server/xie/codecs/jpeg/frame.h"
#include "server/xie/codecs/vector_width.h"

namespace quorix::xie::jpeg {

// Throws FloImplementation for a table that is no prefix code, or lacks a symbol that the image needs.
class HuffmanEncoder {
 public:
  explicit HuffmanEncoder(const Frame& frame, VectorWidth width = BestVectorWidth());

  // These append to `out`; the bytes of the latest blocks stay behind until finish().
  void encodeBlock(size_t component, const Coefficients& block, std::vector<uint8_t>& out);
  void finish(std::vector<uint8_t>& out);

  // Eight blocks side by side, quantised, in zigzag order. Bit k of `coded` tells that AC coefficient k of that
  // block is not zero.
  struct QuantisedBlocks {
    BlockLanes<int16_t> zigzag;
    std::array<uint64_t, kLaneBlocks> coded;
  };

  // The same work in two steps, the first for eight blocks at once, the second for one of them.
  void quantiseLanes(size_t component, const BlockLanes<int16_t>& blocks, QuantisedBlocks& out) const;
  void encodeQuantised(size_t component, const QuantisedBlocks& blocks, size_t lane, std::vector<uint8_t>& out) {
    (this->*coder_)(component, blocks, lane, out);
  }

 private:
  using CodeTable = std::array<HuffmanCode, 256>;  // By symbol.

  // The AC coefficients of up to this many bits, each with the run of zeros before it, as one code: the symbol's
  // code followed by the coefficient's bits, in the low 24 bits, and their length above them; 0 where the table has
  // no code for the symbol.
  static constexpr unsigned kDirectCategory = 6;
  static constexpr int kDirectLimit = 1 << kDirectCategory;
  using DirectCodes = std::array<std::array<uint32_t, 2 * kDirectLimit>, 16>;  // By zeros, then value + the limit.

  struct Component {
    CodeTable dc, ac;
    DirectCodes direct;
    std::array<uint16_t, kBlockSize> halfSteps;
    std::array<float, kBlockSize> reciprocals;
    // The same, repeated for each of eight blocks side by side, so that the loop over them reads as it writes.
    BlockLanes<uint16_t> halfStepLanes;
    BlockLanes<float> reciprocalLanes;
    int dcPrediction = 0;
  };

  struct BitWriter {
    uint64_t bits = 0;
    unsigned count = 0;  // Below 8 between two codes.
    size_t size = 0;     // The whole bytes in the buffer.

    void put(uint32_t value, unsigned length, std::span<uint8_t> buffer);
    void putSymbol(const CodeTable& codes, unsigned zeros, int value, std::span<uint8_t> buffer);
  };

  using Coder = void (HuffmanEncoder::*)(size_t component, const QuantisedBlocks& blocks, size_t lane,
                                         std::vector<uint8_t>& out);
  template <bool kWhole>
  void code(size_t component, const QuantisedBlocks& blocks, size_t lane, std::vector<uint8_t>& out);
  void codeWide(size_t component, const QuantisedBlocks& blocks, size_t lane, std::vector<uint8_t>& out);
  static void arrange(const BlockLanes<int16_t>& quantised, QuantisedBlocks& out);

  static CodeTable codesBySymbol(const HuffmanTable& table);
  static DirectCodes directCodes(const CodeTable& ac);
  using LanesQuantiser = void (*)(const BlockLanes<int16_t>& blocks, const Component& component, QuantisedBlocks& out);
  static Coefficients quantise(const Coefficients& block, const Component& component);
  static void quantiseLanesPlain(const BlockLanes<int16_t>& blocks, const Component& component, QuantisedBlocks& out);
  static void quantiseLanesWide(const BlockLanes<int16_t>& blocks, const Component& component, QuantisedBlocks& out);
  void drain(std::vector<uint8_t>& out);

  std::vector<Component> components_;
  LanesQuantiser lanesQuantiser_;
  Coder coder_;
  std::array<uint8_t, 4096> unstuffed_;
  BitWriter writer_;
};

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_HUFFMAN_ENCODER_H
