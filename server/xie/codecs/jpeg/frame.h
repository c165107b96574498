// What the two halves of the baseline JPEG codec (ITU-T T.81) share: blocks, tables, marker codes and the description
// of a frame with its one scan. Components are coded as they come, without colour conversion.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_FRAME_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_FRAME_H

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "include/basics.h"

namespace quorix::xie::jpeg {

constexpr size_t kBlockSide = 8, kBlockSize = 64;
constexpr size_t kTableSlots = 4;
constexpr size_t kMaxMCUBlocks = 10;
constexpr uint8_t kSamplePrecision = 8;
constexpr int kSampleCentre = 128;

// Both row by row.
using Coefficients = std::array<int16_t, kBlockSize>;
using QuantTable = std::array<uint16_t, kBlockSize>;

// The place in a block of each coefficient of the zigzag sequence, which walks the diagonals up and down in turn.
inline constexpr std::array<uint8_t, kBlockSize> kNaturalOrder = [] {
  std::array<uint8_t, kBlockSize> order{};
  size_t next = 0;
  for (size_t diagonal = 0; next < kBlockSize; ++diagonal) {
    for (size_t step = 0; step <= diagonal; ++step) {
      const size_t row = diagonal % 2 ? step : diagonal - step, column = diagonal - row;
      if (row < kBlockSide && column < kBlockSide) order[next++] = row * kBlockSide + column;
    }
  }
  return order;
}();

constexpr uint8_t kMarkerPrefix = 0xFF;

enum class Marker : uint8_t {
  TEM = 0x01,
  SOF0 = 0xC0,
  SOF1 = 0xC1,
  DHT = 0xC4,
  DAC = 0xCC,
  SOF15 = 0xCF,
  RST0 = 0xD0,
  RST7 = 0xD7,
  SOI = 0xD8,
  EOI = 0xD9,
  SOS = 0xDA,
  DQT = 0xDB,
  DRI = 0xDD,
  APP0 = 0xE0,
};

constexpr bool IsRestart(Marker marker) { return marker >= Marker::RST0 && marker <= Marker::RST7; }

constexpr std::array<uint8_t, 5> kJFIFName{'J', 'F', 'I', 'F', 0};
constexpr uint8_t kACTableClass = 0x10;

// The AC symbols that stand for no coefficient.
constexpr uint8_t kEndOfBlock = 0x00, kSixteenZeros = 0xF0;

constexpr int kLongestCode = 16;

struct HuffmanTable {
  std::array<uint8_t, kLongestCode> bits{};  // The number of codes of each length from 1.
  std::vector<uint8_t> huffval;              // Their symbols, in the order of the codes.

  bool operator==(const HuffmanTable&) const = default;
};

// Sixteen counts and then the symbols, as in a DHT segment.
std::optional<HuffmanTable> ReadHuffmanTable(ByteReader& reader);

struct HuffmanCode {
  uint16_t bits = 0;
  uint8_t length = 0;
  uint8_t symbol = 0;
};

// In ascending order; nothing when the counts ask for more codes of some length than there are.
std::optional<std::vector<HuffmanCode>> AssignCodes(const HuffmanTable& table);

struct JPEGComponent {
  uint8_t identifier = 0;
  uint8_t horizontalFactor = 1, verticalFactor = 1;
  uint8_t quantTableSlot = 0, dcTableSlot = 0, acTableSlot = 0;
};

struct Frame {
  uint32_t width = 0, height = 0;
  std::vector<JPEGComponent> components;
  std::vector<uint8_t> scanOrder;  // Indexes into the components.
  std::array<std::optional<QuantTable>, kTableSlots> quantTables;
  std::array<std::optional<HuffmanTable>, kTableSlots> dcTables, acTables;
  uint16_t restartInterval = 0;
};

// How the blocks of a frame's components make up its minimum coded units.
struct Layout {
  struct Sampling {
    size_t across, down;  // Blocks in an MCU.
  };

  std::vector<Sampling> components;
  Sampling largest{1, 1};
  size_t mcusAcross = 0, mcuRowCount = 0;

  size_t mcuRowLines() const { return largest.down * kBlockSide; }
  // The samples in a row of whole MCUs.
  size_t paddedWidth(Sampling sampling) const { return mcusAcross * sampling.across * kBlockSide; }
  // Whether a sample of each component covers a whole number of pixels.
  bool hasWholeRatios() const;
};

// Nothing for sampling factors outside 1 to 4, or too many blocks in an MCU.
std::optional<Layout> LayOut(const Frame& frame);

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_FRAME_H
