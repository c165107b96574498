// The Windows raster operations for an X function. Each is worked out by applying the function to the operands' own
// truth-table columns.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_RASTER_OPS_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_RASTER_OPS_H

#include "include/wire/constants.h"
#include "platform/gdi/drawing.h"

namespace quorix {

constexpr uint8_t kPatternColumn = 0xF0, kSourceColumn = 0xCC, kDestinationColumn = 0xAA;

// Where `mask` is set the function combines `operand` with the destination, which elsewhere stays.
constexpr win16::RasterOp RopOf(uint8_t alu, unsigned operand, unsigned mask = 0xFF) {
  constexpr unsigned kOld = kDestinationColumn;
  const unsigned result = (alu & GXand ? operand & kOld : 0) | (alu & GXandReverse ? operand & ~kOld : 0) |
                          (alu & GXandInverted ? ~operand & kOld : 0) | (alu & GXnor ? ~operand & ~kOld : 0);
  return win16::TernaryOp(static_cast<uint8_t>((result & mask) | (kOld & ~mask)));
}

constexpr win16::RasterOp winPatBltRop(uint8_t alu) { return RopOf(alu, kPatternColumn); }
constexpr win16::RasterOp winBltRop(uint8_t alu) { return RopOf(alu, kSourceColumn); }
// The brush, where the source is set.
constexpr win16::RasterOp winStippleRop(uint8_t alu) { return RopOf(alu, kPatternColumn, kSourceColumn); }
// The source, in the planes that the brush has.
constexpr win16::RasterOp winPlaneRop(uint8_t alu) { return RopOf(alu, kSourceColumn, kPatternColumn); }
constexpr int winAluToRop2(uint8_t alu) { return static_cast<int>(winBltRop(alu) >> 16 & 0xF) + 1; }

static_assert(winAluToRop2(GXcopy) == win16::R2_COPYPEN && winAluToRop2(GXandReverse) == 5);
static_assert(winStippleRop(GXcopy) == win16::TernaryOp(0xE2) && winPatBltRop(GXorInverted) == win16::TernaryOp(0xAF));

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_RASTER_OPS_H
