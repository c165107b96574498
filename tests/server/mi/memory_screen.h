// A screen that keeps its pixels in plain arrays, with just the GC operations that server/mi draws through.

#ifndef QUORIX_TESTS_SERVER_MI_MEMORY_SCREEN_H
#define QUORIX_TESTS_SERVER_MI_MEMORY_SCREEN_H

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "include/client.h"
#include "include/screen.h"

namespace quorix {

inline constexpr int kSide = 64;  // Of the screen, and of the pixmaps that the tests draw on.

class MemoryScreen : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // From `low` to `high`, inclusive. The sequence is the same in every run.
  int16_t pick(int low, int high) { return static_cast<int16_t>(std::uniform_int_distribution(low, high)(random_)); }

 private:
  ClientRec server_;
  std::mt19937 random_{7};
};

// Of a pixmap, or of the screen at that place in a window.
Pixel& PixelAt(DrawableRec& drawable, int x, int y);

// All of a drawable's, row by row.
std::vector<Pixel> PixelsOf(DrawableRec& drawable);

}  // namespace quorix

#endif  // QUORIX_TESTS_SERVER_MI_MEMORY_SCREEN_H
