// The rows of a whole wide ellipse, from its top down to its middle. They depend only on its size and the line width.

#ifndef QUORIX_SERVER_MI_ARCS_RING_ROWS_H
#define QUORIX_SERVER_MI_ARCS_RING_ROWS_H

#include <vector>

#include "include/wire/records.h"

namespace quorix {

// Columns are relative to the centre's. A row that does not cross the hole has no right span.
struct ArcSpanRow {
  int leftX = 0, leftWidth = 0, rightX = 0, rightWidth = 0;
  bool closesHole = false;  // The hole's tip touches the centre column here. The lower half keeps that pixel.
};

struct RingSize {
  friend bool operator==(const RingSize&, const RingSize&) = default;

  // The index of the last row: how far the first lies above the middle.
  int halfRows() const { return (height >> 1) + ((lineWidth - 1) >> 1); }
  // Whether the outer edge tops out exactly on a pixel, above the first row.
  bool hasTopPixel() const { return lineWidth % 2 == 0 && width % 2 == 0; }
  // The same for the hole. Where the inner edge crosses itself, the hole ends lower down.
  bool holeHasTopPixel() const {
    return hasTopPixel() && lineWidth < height && int64_t{height} * lineWidth <= int64_t{width} * width;
  }

  int width, height, lineWidth;
};

// The rows from `first` to `last`, inclusive.
std::vector<ArcSpanRow> ComputeRingRows(RingSize size, int first, int last);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_RING_ROWS_H
