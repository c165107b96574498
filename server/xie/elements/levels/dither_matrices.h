// The threshold matrices of the ORDERED dither. One of order n holds the values below 2^n.

#ifndef QUORIX_SERVER_XIE_ELEMENTS_LEVELS_DITHER_MATRICES_H
#define QUORIX_SERVER_XIE_ELEMENTS_LEVELS_DITHER_MATRICES_H

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorix::xie {

struct DitherMatrix {
  // An oblong matrix makes a square tile with a copy of itself below, shifted by half its width.
  uint8_t at(size_t x, size_t y) const {
    const size_t rows = entries.size() / columns;
    const size_t shift = rows < columns ? y & rows : 0;
    return entries[y % rows * columns + (x + shift) % columns];
  }

  int order;
  size_t columns;
  std::span<const uint8_t> entries;
};

// Every matrix repeats after this many columns.
constexpr size_t kDitherPeriod = 16;

// The largest matrix serves for the orders that have none.
const DitherMatrix& DitherMatrixOfOrder(uint8_t order);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ELEMENTS_LEVELS_DITHER_MATRICES_H
