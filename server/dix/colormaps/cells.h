// The bookkeeping of cells that the colormap routines share.

#ifndef QUORIX_SERVER_DIX_COLORMAPS_CELLS_H
#define QUORIX_SERVER_DIX_COLORMAPS_CELLS_H

#include "include/colormap.h"

namespace quorix {

// Calls `action` with every combination of the mask's bits, from none upward.
template <class Action>
void ForEachSubset(Mask mask, Action action) {
  Mask subset = 0;
  do {
    action(subset);
    subset = (subset - mask) & mask;
  } while (subset != 0);
}

// Calls `action` with each Primary whose Do flag is set.
template <class Action>
void ForEachPrimary(uint8_t flags, Action action) {
  for (const Primary primary : {kRed, kGreen, kBlue}) {
    if (flags & (DoRed << primary)) action(primary);
  }
}

// The part of a colour or of a colour item.
template <class Color>
auto& ValueOf(Color& color, Primary primary) {
  if (primary == kRed) return color.red;
  return primary == kGreen ? color.green : color.blue;
}

// The pixel with the values that its cells hold.
wire::ColorItem DescribePixel(const ColormapRec& map, Pixel pixel, uint8_t flags);

// Drops `uses` holds on a cell. The cells of a static map never change.
void FreeCell(const ColormapRec& map, ColormapEntry& cell, uint64_t uses = 1);

// Drops one of the client's holds on a cell. False when it has none.
bool ReleaseCell(ColormapRec& map, ColormapChannel& channel, int client, Pixel index);

// Sees to it that the client's cells are freed when it closes.
void RegisterColormapClient(ColormapRec& map, int client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_COLORMAPS_CELLS_H
