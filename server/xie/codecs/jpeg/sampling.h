// Rows of one component's samples, and the filters between a subsampled component and the full size of the image.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_SAMPLING_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_SAMPLING_H

#include <span>
#include <vector>

#include "server/xie/codecs/jpeg/frame.h"
#include "server/xie/codecs/vector_width.h"

namespace quorix::xie::jpeg {

// Holds the latest `height` rows: row y takes the place of row y - height.
class SampleRows {
 public:
  SampleRows(size_t width, size_t height) : width_(width), height_(height), samples_(width * height) {}

  size_t width() const { return width_; }
  size_t height() const { return height_; }

  std::span<uint8_t> row(size_t y) { return from(y).first(width_); }
  Bytes row(size_t y) const { return from(y).first(width_); }

  // Row y and those stored after it.
  std::span<uint8_t> from(size_t y) { return std::span(samples_).subspan(y % height_ * width_); }
  Bytes from(size_t y) const { return Bytes(samples_).subspan(y % height_ * width_); }

 private:
  size_t width_, height_;
  std::vector<uint8_t> samples_;
};

// Each sample of `reduced` becomes the rounded mean of the box that it covers in `full`.
void Downsample(const SampleRows& full, SampleRows& reduced);

// Makes line y of the image from a component of `rowCount` rows whose samples cover `across` by `down` pixels each.
// Halved components are interpolated, which takes the row above or below as well; others are repeated.
void Upsample(const SampleRows& rows, size_t rowCount, size_t across, size_t down, size_t y, std::span<uint8_t> out);

// The same filters built for the given vectors.
struct SamplingKernels {
  void (*downsample)(const SampleRows& full, SampleRows& reduced);
  void (*upsample)(const SampleRows& rows, size_t rowCount, size_t across, size_t down, size_t y,
                   std::span<uint8_t> out);
};
SamplingKernels SamplingFor(VectorWidth width);

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_SAMPLING_H
