/*
 * Derives a band's depth, data class, stride and pitch from its levels and size.
 */
#include "server/xie/engine/formats.h"

#include "server/xie/engine/flo_error.h"

namespace quorix::xie {
namespace {

void SetCanonicLayout(FormatRec& format, DataClass dataClass, uint16_t stride) {
  format.dataClass = dataClass;
  format.stride = stride;
  // Lines are padded to 32 bits: 5 pixels of 8 bits make 40, rounded up to 64. The product is
  // taken in 64 bits so that a wide line does not wrap.
  format.pitch = RoundUp(uint64_t{format.width} * stride, 32);
}

}  // namespace

bool SetFormatFromLevels(FormatRec& format, size_t bandCount) {
  if (format.levels < 2 || format.levels > MaxLevels(bandCount)) return false;
  // 256 levels give depth 8 and class Byte; 257 give depth 9 and class Pair.
  format.depth = DepthForLevels(format.levels);
  if (format.depth == 1) {
    SetCanonicLayout(format, DataClass::Bit, 1);
  } else if (format.depth <= 8) {
    SetCanonicLayout(format, DataClass::Byte, 8);
  } else if (format.depth <= 16) {
    SetCanonicLayout(format, DataClass::Pair, 16);
  } else {
    SetCanonicLayout(format, DataClass::Quad, 32);
  }
  return true;
}

void Resize(FormatRec& format, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) throw ValueError(0);
  format.width = width;
  format.height = height;
  // The pitch depends on the width, so it is computed again.
  SetCanonicLayout(format, format.dataClass, format.stride);
}

FormatRec UnconstrainedForm(FormatRec format) {
  format.depth = 32;
  format.levels = 0;
  SetCanonicLayout(format, DataClass::Unconstrained, 32);
  return format;
}

}  // namespace quorix::xie
