/*
 * Covers a box with one bit per pixel in 64-bit words, so that spans are added, removed and tested
 * a word at a time. A row gets its words only when something first changes it, and until then it
 * counts as lacking every pixel. Adding only sets bits, so the search for gaps resumes where it
 * last stopped, while removing must start it over.
 */
#include "server/mi/spans/pixel_set.h"

#include <algorithm>
#include <bit>

namespace quorix {
namespace {

constexpr int kWordBits = 64;
constexpr uint64_t kAllBits = ~uint64_t{0};

// The words that some bits of a row lie in, and which bits those are in the first word and in the last.
struct WordRange {
  // The count must be at least 1. From start 60, a count of 10 puts bits 60 to 63 of word 0 in the
  // head and bits 0 to 5 of word 1 in the tail.
  WordRange(unsigned start, unsigned count)
      : first(start / kWordBits),
        last((start + count - 1) / kWordBits),
        head(kAllBits << start % kWordBits),
        tail(kAllBits >> (kWordBits - 1 - (start + count - 1) % kWordBits)) {
    if (first == last) head = tail = head & tail;
  }

  unsigned first, last;
  uint64_t head, tail;
};

}  // namespace

PixelSet::PixelSet(BoxRec bounds)
    : bounds_(bounds), wordsInRow_((bounds.width() + kWordBits - 1) / kWordBits), rows_(bounds.height()) {
  forgetGaps();
}

PixelSet::Row& PixelSet::rowToChange(int index) {
  if (rows_[index].empty()) rows_[index].resize(wordsInRow_);
  return rows_[index];
}

void PixelSet::add(Span span) {
  Row& row = rowToChange(span.y - bounds_.y1);
  const WordRange range(span.x - bounds_.x1, span.width);
  row[range.first] |= range.head;
  for (unsigned i = range.first + 1; i < range.last; ++i) row[i] = kAllBits;
  row[range.last] |= range.tail;
}

void PixelSet::add(const PixelSet& other) {
  for (int y = 0; y < bounds_.height(); ++y) {
    if (other.rows_[y].empty()) continue;
    Row& row = rowToChange(y);
    for (int i = 0; i < wordsInRow_; ++i) row[i] |= other.rows_[y][i];
  }
}

void PixelSet::remove(int x, int y) {
  const WordRange range(x - bounds_.x1, 1);
  rowToChange(y - bounds_.y1)[range.first] &= ~range.head;
  forgetGaps();
}

void PixelSet::remove(const PixelSet& other) {
  for (int y = 0; y < bounds_.height(); ++y) {
    if (rows_[y].empty() || other.rows_[y].empty()) continue;
    for (int i = 0; i < wordsInRow_; ++i) rows_[y][i] &= ~other.rows_[y][i];
  }
  forgetGaps();
}

bool PixelSet::holds(Span span) const {
  const Row& row = rows_[span.y - bounds_.y1];
  if (row.empty()) return false;
  const WordRange range(span.x - bounds_.x1, span.width);
  Word missing = (range.head & ~row[range.first]) | (range.tail & ~row[range.last]);
  for (unsigned i = range.first + 1; i < range.last; ++i) missing |= ~row[i];
  return missing == 0;
}

bool PixelSet::isFull(int row, int column) const {
  const int x = column * kWordBits;
  // The last column may be narrower than a word: in a box 100 wide, column 1 is tested for 36
  // pixels, as the bits beyond are never set.
  return holds({bounds_.x1 + x, bounds_.y1 + row, std::min(kWordBits, bounds_.width() - x)});
}

bool PixelSet::isFull(Column& column) const {
  column.row = std::max(column.row, top_);
  while (column.row < bottom_ && isFull(column.row, column.index)) ++column.row;
  return column.row >= bottom_;
}

void PixelSet::forgetGaps() {
  top_ = 0;
  bottom_ = bounds_.height();
  left_ = {0, 0};
  right_ = {wordsInRow_ - 1, 0};
}

BoxRec PixelSet::gaps() {
  const auto holdsRow = [this](int row) { return holds({bounds_.x1, bounds_.y1 + row, bounds_.width()}); };
  while (top_ < bottom_ && holdsRow(top_)) ++top_;
  while (top_ < bottom_ && holdsRow(bottom_ - 1)) --bottom_;
  // Past this point row top_ has a gap, so some column is not full and the loops below stop inside
  // the box.
  if (top_ == bottom_) return {};

  while (isFull(left_)) left_ = {left_.index + 1, 0};
  while (isFull(right_)) right_ = {right_.index - 1, 0};
  const int right = std::min((right_.index + 1) * kWordBits, bounds_.width());
  return ClampedBox(bounds_.x1 + left_.index * kWordBits, bounds_.y1 + top_, bounds_.x1 + right, bounds_.y1 + bottom_);
}

void PixelSet::listRow(int y, std::vector<Span>& spans) const {
  int start = 0;
  bool inside = false;
  int x = bounds_.x1;
  for (const Word word : rows_[y - bounds_.y1]) {
    // Marks each pixel that differs from the one before it, with inside standing for the last
    // pixel of the previous word. The word 0110 gives 1010, so a span opens at column 1 and closes
    // at column 3.
    for (Word changes = word ^ (word << 1 | Word{inside}); changes != 0; changes &= changes - 1) {
      const int column = x + std::countr_zero(changes);
      if (inside) spans.push_back({start, y, column - start});
      start = column;
      inside = !inside;
    }
    x += kWordBits;
  }
  // Bits past the right edge stay clear, so a span still open here ends exactly where the box
  // does.
  if (inside) spans.push_back({start, y, x - start});
}

}  // namespace quorix
