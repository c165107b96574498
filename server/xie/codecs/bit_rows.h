// Operations on one canonic row of bits. Such rows are whole 32-bit words with pixel 0 in bit 0, and no operation here
// shifts bits: source and destination use the same positions.

#ifndef QUORIX_SERVER_XIE_CODECS_BIT_ROWS_H
#define QUORIX_SERVER_XIE_CODECS_BIT_ROWS_H

#include "server/xie/engine/runtime/pixels.h"

namespace quorix::xie {

// Reverses the bits of each byte of `source`. The two may be the same memory.
void ReverseBits(Bytes source, Line out);

// Writes exactly `count` bytes.
void BitsToBytes(Bytes bits, Line out, size_t count, uint8_t zeroValue, uint8_t oneValue);

// Calls change(word index, mask) for each word that a run of bits touches.
template <class Change>
void ForEachRunWord(size_t count, size_t start, Change change) {
  if (count == 0) return;
  const size_t first = start / 32, last = (start + count - 1) / 32;
  const uint32_t head = ~0u << start % 32, tail = ~0u >> (31 - (start + count - 1) % 32);
  if (first == last) return change(first, head & tail);
  change(first, head);
  for (size_t word = first + 1; word < last; ++word) change(word, ~0u);
  change(last, tail);
}

void ClearBitRun(Line row, size_t count, size_t start);
void SetBitRun(Line row, size_t count, size_t start);
void InvertBitRun(Line row, size_t count, size_t start);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_BIT_ROWS_H
