// Decodes and dequantises the blocks of a baseline scan (T.81 F.2.2). An MCU is started only when the longest possible
// one is at hand, or the data have ended, so none is ever left half done. After a marker the data read as zeros.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_HUFFMAN_DECODER_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_HUFFMAN_DECODER_H

#include <optional>
#include <vector>

#include "server/xie/codecs/jpeg/dct.h"
#include "server/xie/codecs/jpeg/marker_reader.h"

namespace quorix::xie::jpeg {

class HuffmanDecoder {
 public:
  // Nothing when one of the frame's tables is no prefix code.
  static std::optional<HuffmanDecoder> make(const Frame& frame);

  // Deals with a restart that is due, and takes in data. Ready allows the blocks of one MCU to be decoded.
  DecodeStatus startMCU(CodedInput& input);

  // Stores the coefficients in a zeroed block, and tells whether there may be any but the first.
  bool decodeBlock(size_t component, Coefficients& block);
  // The same into one lane of eight zeroed blocks side by side.
  bool decodeBlock(size_t component, BlockLanes<int16_t>& blocks, size_t lane);

  // Whether the blocks so far were sound, and lay within the stream.
  [[nodiscard]] bool finishMCU();

 private:
  static constexpr int kLookaheadBits = 10;

  struct Symbol {
    uint8_t value = 0;
    uint8_t length = 0;  // Of the code.
  };

  // An AC coefficient whose code and extra bits fit in the look-ahead, decoded whole. The end of a block counts as a
  // run of kEndRun zeros, and sixteen zeros as fifteen before a zero.
  static constexpr uint8_t kEndRun = 0xFF;
  struct Coefficient {
    int16_t value = 0;
    uint8_t zeros = 0;   // Before it.
    uint8_t length = 0;  // Of the code and the extra bits; 0 when the look-ahead holds no such coefficient.
  };

  class Table {
   public:
    explicit Table(const std::vector<HuffmanCode>& codes);

    // The symbol whose code is at the top of `bits`.
    Symbol decode(uint64_t bits) const;

    // The coefficient at the top of `bits`, for an AC table.
    Coefficient decodeCoefficient(uint64_t bits) const { return coefficients_[bits >> (64 - kLookaheadBits)]; }

   private:
    Symbol decodeLongCode(uint64_t bits) const;

    std::array<Symbol, 1 << kLookaheadBits> shortCodes_{};
    std::array<Coefficient, 1 << kLookaheadBits> coefficients_{};
    std::array<uint32_t, kLongestCode + 1> endCode_{};  // By length: one past the last code, or 0.
    std::array<int, kLongestCode + 1> indexOffset_{};   // By length: from a code to its symbol's index.
    std::vector<uint8_t> symbols_;
  };

  struct Component {
    Table dc, ac;
    QuantTable steps;
    int16_t dcPrediction = 0;
  };

  explicit HuffmanDecoder(uint16_t restartInterval);

  // Calls store(place, value) for each coefficient.
  template <class Store>
  bool decode(size_t component, Store store);

  bool restart(CodedInput& input);
  void refill(CodedInput& input);

  std::vector<Component> components_;
  uint16_t restartInterval_;
  uint16_t mcusToRestart_;
  uint8_t nextRestartIndex_ = 0;
  bool isCorrupt_ = false;

  MarkerScanner scanner_;
  std::vector<uint8_t> data_;  // Unstuffed; zeros from size_ on, enough of them for a whole MCU.
  size_t size_ = 0;
  size_t bitPosition_ = 0;
};

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_HUFFMAN_DECODER_H
