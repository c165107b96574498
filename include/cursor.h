// An X cursor. The resource table, windows, grabs and the sprite share it; the last to let go unrealizes it.

#ifndef QUORIX_INCLUDE_CURSOR_H
#define QUORIX_INCLUDE_CURSOR_H

#include <memory>
#include <vector>

#include "include/wire/records.h"
#include "platform/handles.h"

namespace quorix {

struct CursorMetrics {
  int width = 0, height = 0, xhot = 0, yhot = 0;
};

// Planes of the system's cursor size, rows padded to 32 bits, leftmost pixel in the top bit.
struct CursorBits {
  std::vector<uint8_t> andPlane;  // NOT mask.
  std::vector<uint8_t> xorPlane;  // NOT source AND mask.
  CursorMetrics metrics;
};

struct CursorRec {
  std::shared_ptr<const CursorBits> bits;
  wire::Rgb fore{}, back{};
  win16::HCURSOR hCursor;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_CURSOR_H
