// Pixels in memory: the screen or a bitmap. True colour takes 32 bits a pixel, red in the low byte; every other depth,
// monochrome included, takes a byte, so that two row loops serve them all. Bits above the depth are always zero.

#ifndef QUORIX_PLATFORM_GDI_CORE_SURFACE_H
#define QUORIX_PLATFORM_GDI_CORE_SURFACE_H

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/handles.h"

namespace win16::gdi {

class Surface {
 public:
  // All zero. None when a size is not positive or the memory cannot be had.
  static std::optional<Surface> Create(int width, int height, int depth);

  int width() const { return width_; }
  int height() const { return height_; }
  RECT bounds() const { return {0, 0, width_, height_}; }
  int depth() const { return depth_; }
  bool monochrome() const { return depth_ == 1; }
  uint32_t pixelMask() const { return (1u << depth_) - 1; }

  // Rows follow one another without a gap.
  template <class Pixel>
  Pixel* at(int x, int y) const {
    return static_cast<Pixel*>(pixels_.get()) + ptrdiff_t{y} * width_ + x;
  }

  // Calls `work` with a value of the type that the pixels have.
  template <class Work>
  decltype(auto) withPixelType(Work&& work) const {
    return depth_ > 8 ? work(uint32_t{}) : work(uint8_t{});
  }

  uint32_t get(int x, int y) const { return depth_ > 8 ? *at<uint32_t>(x, y) : *at<uint8_t>(x, y); }
  void set(int x, int y, uint32_t value) {
    withPixelType([&]<class Pixel>(Pixel) { *at<Pixel>(x, y) = static_cast<Pixel>(value & pixelMask()); });
  }

 private:
  struct Free {
    void operator()(void* memory) const { std::free(memory); }
  };

  int width_ = 0, height_ = 0, depth_ = 0;
  std::unique_ptr<void, Free> pixels_;
};

constexpr int kDotsPerInch = 96;

Surface& Screen();
// `box` lies on the screen and is not empty.
void NoteDamage(const RECT& box);

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_CORE_SURFACE_H
