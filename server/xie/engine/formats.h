// The format of one band of data between two elements, and the rules that derive it from a number of levels.

#ifndef QUORIX_SERVER_XIE_ENGINE_FORMATS_H
#define QUORIX_SERVER_XIE_ENGINE_FORMATS_H

#include <bit>
#include <cstddef>
#include <cstdint>

#include "include/basics.h"
#include "include/wire/xie_elements.h"

namespace quorix::xie {

enum class DataClass : uint8_t {
  None = 0,
  Bit = 1,  // Pixel x is bit x % 8 of byte x / 8.
  Byte = 2,
  Pair = 3,
  Quad = 4,
  Unconstrained = 16,  // A float for each pixel.
  LUT = 32,            // One block of `height` entries of EntrySize(levels) bytes; `width` is the table's band order.
  ROI = 64,            // One block: see roi_run_list.h.
  Stream = 128,        // Coded image data; `stride` and `pitch` describe an uncompressed coding.
  RunLength = 129,     // Only inside a folded bitonal chain: see run_length_lines.h.
};

struct FormatRec {
  DataClass dataClass = DataClass::None;
  uint8_t depth = 0;
  uint32_t width = 0, height = 0;
  uint32_t levels = 0;  // 0 for unconstrained data. A pixel can exceed levels - 1: bound every table look-up.
  uint16_t stride = 0;  // Bits from one pixel to the next.
  uint64_t pitch = 0;   // Bits from one line to the next; a multiple of 32 for canonic data.

  bool isConstrained() const { return dataClass < DataClass::Unconstrained; }
  bool isCanonic() const { return dataClass < DataClass::LUT; }
  size_t pitchBytes() const { return pitch / 8; }
  bool sameSize(const FormatRec& other) const { return width == other.width && height == other.height; }
};

constexpr uint32_t kMaxSingleBandLevels = 1 << 24;
constexpr uint32_t kMaxTripleBandLevels = 1 << 16;

constexpr uint32_t MaxLevels(size_t bandCount) { return bandCount == 1 ? kMaxSingleBandLevels : kMaxTripleBandLevels; }

constexpr bool Selects(uint8_t bandMask, size_t band) { return bandMask >> band & 1; }

// The band that takes the place of `band` among three that come in the given order.
constexpr size_t OrderedBand(size_t band, Orientation order) { return order == Orientation::MSFirst ? 2 - band : band; }

// Levels of 0 stand for 2^32.
constexpr uint8_t DepthForLevels(uint32_t levels) { return levels == 1 ? 1 : std::bit_width(levels - 1); }

// The bytes of one lookup table entry.
constexpr uint8_t EntrySize(uint32_t levels) {
  if (levels - 1 <= UINT8_MAX) return 1;
  return levels - 1 <= UINT16_MAX ? 2 : 4;
}

// Completes a constrained format. False for fewer than two levels, or more than an image of that many bands may have.
[[nodiscard]] bool SetFormatFromLevels(FormatRec& format, size_t bandCount);

// Gives a canonic format another size; FloValue when that is empty.
void Resize(FormatRec& format, uint32_t width, uint32_t height);

FormatRec UnconstrainedForm(FormatRec format);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_FORMATS_H
