// One bit for each pixel of a box. However many spans are piled into it, its size is that of the rows they touch.

#ifndef QUORIX_SERVER_MI_SPANS_PIXEL_SET_H
#define QUORIX_SERVER_MI_SPANS_PIXEL_SET_H

#include <cstdint>
#include <vector>

#include "include/gc.h"

namespace quorix {

class PixelSet {
 public:
  // Everything given to the set lies within its bounds, and no span is empty.
  explicit PixelSet(BoxRec bounds);

  void add(Span span);
  void add(const PixelSet& other);
  void remove(int x, int y);
  // Takes out every pixel that the other holds. Both have the same bounds.
  void remove(const PixelSet& other);

  bool holds(Span span) const;
  // A box round all the pixels that the set lacks. Empty when it lacks none.
  BoxRec gaps();
  // Appends the row's spans, left to right.
  void listRow(int y, std::vector<Span>& spans) const;

 private:
  using Word = uint64_t;
  using Row = std::vector<Word>;  // Empty until something is added to it.

  // A column of words, and the row down to which they are known to be full.
  struct Column {
    int index, row;
  };

  Row& rowToChange(int index);
  bool isFull(int row, int column) const;
  bool isFull(Column& column) const;
  void forgetGaps();

  BoxRec bounds_;
  int wordsInRow_;
  std::vector<Row> rows_;
  // The gaps are closed in on from all four sides. The bottom is exclusive.
  int top_, bottom_;
  Column left_, right_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_SPANS_PIXEL_SET_H
