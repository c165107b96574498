// The sweep that polygons and wide lines share: down the visible rows, with the pieces that each row meets.

#ifndef QUORIX_PLATFORM_GDI_RASTER_ACTIVE_ROWS_H
#define QUORIX_PLATFORM_GDI_RASTER_ACTIVE_ROWS_H

#include <algorithm>
#include <span>
#include <vector>

#include "platform/handles.h"

namespace win16::gdi {

// A piece covers the rows from its `top` up to its `bottom`. Calls `work(y, pieces)` for each row that meets any.
template <class Piece, class Work>
void SweepRows(std::vector<Piece>& pieces, const RECT& limits, Work&& work) {
  std::ranges::sort(pieces, {}, &Piece::top);
  std::vector<const Piece*> active;
  auto waiting = pieces.cbegin();
  for (int y = limits.top; waiting != pieces.cend() || !active.empty(); ++y) {
    if (active.empty()) y = std::max(y, waiting->top);
    if (y >= limits.bottom) return;
    for (; waiting != pieces.cend() && waiting->top <= y; ++waiting) active.push_back(&*waiting);
    std::erase_if(active, [y](const Piece* piece) { return piece->bottom <= y; });
    if (!active.empty()) work(y, std::span<const Piece* const>(active));
  }
}

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_RASTER_ACTIVE_ROWS_H
