/*
 * Builds the description of a frame to be encoded from the client's parameters. DescribeFrame
 * lists the components, fills table slots 0 and 1 with the defaults, and then lets the client's
 * lists replace them. That order matters: an empty list, or a quantisation list with a single
 * table, leaves the other defaults in force. A list that cannot be loaded makes the whole
 * description fail, so a partly replaced set of tables is not returned.
 */
#include "server/xie/codecs/jpeg/encoding_defaults.h"

#include <algorithm>
#include <limits>

namespace quorix::xie::jpeg {
namespace {

// These number the quantisation, DC and AC slots alike. The first component uses slot 0 and the
// others share slot 1.
constexpr uint8_t kLuminanceSlot = 0, kChrominanceSlot = 1;

// In per cent. Half the standard steps is what is commonly called a quality of 75.
constexpr int kDefaultScale = 50, kUnscaled = 100;

// clang-format off
constexpr std::array<uint8_t, kBlockSize> kLuminanceSteps{
    16, 11, 10, 16,  24,  40,  51,  61,
    12, 12, 14, 19,  26,  58,  60,  55,
    14, 13, 16, 24,  40,  57,  69,  56,
    14, 17, 22, 29,  51,  87,  80,  62,
    18, 22, 37, 56,  68, 109, 103,  77,
    24, 35, 55, 64,  81, 104, 113,  92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103,  99};

constexpr std::array<uint8_t, kBlockSize> kChrominanceSteps{
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99};
// clang-format on

HuffmanTable StandardDCTable(std::array<uint8_t, kLongestCode> bits) {
  // The symbols are the twelve DC size categories, so the counts passed in must add up to 12.
  return {bits, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
}

// The standard gives the longest codes, in ascending order, to all the symbols that have no shorter one.
HuffmanTable StandardACTable(std::array<uint8_t, kLongestCode> bits, std::vector<uint8_t> symbols) {
  // The loops give 160 symbols, from 1 to 10 extra bits after 0 to 15 zeros. Symbols 0x00 and 0xF0
  // have category 0 and are not among them, so the caller's list must hold both, which makes 162
  // in all.
  constexpr int kLargestCategory = 10;
  for (int zeros = 0; zeros < 16; ++zeros) {
    for (int category = 1; category <= kLargestCategory; ++category) {
      const uint8_t symbol = zeros << 4 | category;
      // For luminance, 37 symbols are listed and the other 125 are added here, starting with 0x09.
      // That matches the last of its counts.
      if (std::ranges::count(symbols, symbol) == 0) symbols.push_back(symbol);
    }
  }
  return {bits, std::move(symbols)};
}

// Rounds to the nearest step: at 50 per cent, 11 becomes (550 + 50) / 100 = 6. At 100 per cent a
// step stays as it is, except that 0 is raised to 1, so no step in the result is zero.
QuantTable ScaledTable(Bytes steps, int scale) {
  QuantTable table;
  std::ranges::transform(steps, table.begin(),
                         [scale](uint8_t step) { return std::max((step * scale + 50) / 100, 1); });
  return table;
}

void SetJPEGDefaults(Frame& frame) {
  frame.quantTables = {ScaledTable(kLuminanceSteps, kDefaultScale), ScaledTable(kChrominanceSteps, kDefaultScale)};
  frame.dcTables = {StandardDCTable({0, 1, 5, 1, 1, 1, 1, 1, 1}), StandardDCTable({0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1})};
  frame.acTables[kLuminanceSlot] = StandardACTable(
      {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 125},
      {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14,
       0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82});
  frame.acTables[kChrominanceSlot] =
      StandardACTable({0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 119},
                      {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
                       0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33,
                       0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1});
}

// Table n of the list goes to slot n. An empty list is accepted and changes nothing, but one of 1
// to 63 bytes holds no whole table and is refused, as are more than four tables.
bool LoadQuantTables(Bytes list, Frame& frame) {
  const size_t count = list.size() / kBlockSize;
  if (count > kTableSlots) return false;
  for (size_t slot = 0; slot < count; ++slot) {
    frame.quantTables[slot] = ScaledTable(list.subspan(slot * kBlockSize, kBlockSize), kUnscaled);
  }
  return count > 0 || list.empty();
}

// A list that is not empty must hold two tables, luminance first. Both slots are overwritten even
// on failure, so the frame must then be dropped.
bool LoadHuffmanTables(Bytes list, std::span<std::optional<HuffmanTable>> tables) {
  if (list.empty()) return true;
  ByteReader reader(list);
  tables[kLuminanceSlot] = ReadHuffmanTable(reader);
  tables[kChrominanceSlot] = ReadHuffmanTable(reader);
  return tables[kLuminanceSlot] && tables[kChrominanceSlot];
}

}  // namespace

std::optional<Frame> DescribeFrame(const EncodeParams& coding, size_t componentCount, uint32_t width, uint32_t height) {
  if (std::max(width, height) > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  Frame frame{width, height};
  for (uint8_t index = 0; index < componentCount; ++index) {
    const uint8_t slot = index == 0 ? kLuminanceSlot : kChrominanceSlot;
    JPEGComponent component{static_cast<uint8_t>(index + 1), 1, 1, slot, slot, slot};
    // A single component keeps factors of 1 and the client's are not read. Otherwise they are
    // copied unchecked; LayOut is what refuses those outside 1 to 4.
    if (componentCount > 1) {
      component.horizontalFactor = coding.horizontalSamples[index];
      component.verticalFactor = coding.verticalSamples[index];
    }
    frame.components.push_back(component);
    frame.scanOrder.push_back(index);
  }
  SetJPEGDefaults(frame);
  if (!LoadQuantTables(coding.qTable, frame) || !LoadHuffmanTables(coding.acTable, frame.acTables) ||
      !LoadHuffmanTables(coding.dcTable, frame.dcTables)) {
    return std::nullopt;
  }
  return frame;
}

}  // namespace quorix::xie::jpeg
