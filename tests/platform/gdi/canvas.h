// A display context and a bitmap to draw on, with their pixels readable as plain numbers.

#ifndef QUORIX_TESTS_PLATFORM_GDI_CANVAS_H
#define QUORIX_TESTS_PLATFORM_GDI_CANVAS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/window_support.h"

namespace win16 {

struct Pixels {
  uint32_t& at(int x, int y) { return values[y * size.cx + x]; }
  uint32_t at(int x, int y) const { return values[y * size.cx + x]; }
  friend bool operator==(const Pixels& a, const Pixels& b) { return a.values == b.values; }

  SIZE size;
  std::vector<uint32_t> values = std::vector<uint32_t>(static_cast<size_t>(size.cx) * size.cy);
};

inline int RandomIn(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution(low, high)(random);
}

// `depth` is 1 or the display's.
class Canvas {
 public:
  Canvas(int width, int height, int depth)
      : size_{width, height}, depth_(depth), bitmap_(CreateBitmap(width, height, 1, depth)), dc_(CreateCompatibleDC()) {
    SelectObject(dc_, bitmap_);
  }

  operator HDC() const { return dc_; }  // NOLINT(google-explicit-constructor)
  HBITMAP bitmap() const { return bitmap_; }
  uint32_t mask() const { return (1u << depth_) - 1; }

  COLORREF color(uint32_t pixel) const {
    if (depth_ == 1) return pixel ? kWhite : kBlack;
    return depth_ == 24 ? pixel : PALETTEINDEX(static_cast<uint16_t>(pixel));
  }

  Pixels scramble(std::mt19937& random) const {
    Pixels pixels{size_};
    for (int y = 0; y < size_.cy; ++y) {
      for (int x = 0; x < size_.cx; ++x) SetPixel(dc_, x, y, color(pixels.at(x, y) = random() & mask()));
    }
    return pixels;
  }

  Pixels read() const {
    const std::vector<uint8_t> bits = GetBitmapBits(bitmap_);
    Pixels pixels{size_};
    for (int y = 0; y < size_.cy; ++y) {
      for (int x = 0; x < size_.cx; ++x) {
        const uint8_t* first = &bits[bits.size() / size_.cy * y + x * depth_ / 8];
        pixels.at(x, y) =
            depth_ == 24 ? RGB(first[2], first[1], first[0]) : *first >> (8 - depth_ - x * depth_ % 8) & mask();
      }
    }
    return pixels;
  }

  // One text for each row, with '#' for a pixel that is not zero.
  std::vector<std::string> picture() const {
    const Pixels pixels = read();
    std::vector<std::string> rows(size_.cy);
    for (size_t nth = 0; nth < pixels.values.size(); ++nth) rows[nth / size_.cx] += pixels.values[nth] ? '#' : '.';
    return rows;
  }

 private:
  SIZE size_;
  int depth_;
  Owned<HBITMAP> bitmap_;
  Owned<HDC> dc_;
};

inline COLORREF ShownAt(int x, int y) {
  COLORREF color = 0;
  ReadDisplayRow({x, y}, {&color, 1});
  return color;
}

}  // namespace win16

#endif  // QUORIX_TESTS_PLATFORM_GDI_CANVAS_H
