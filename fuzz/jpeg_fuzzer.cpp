// The JPEG decompressor. The input is the stream, and its length chooses upsampling and the size of the pieces. It must
// give the same samples in pieces as it does whole.

#include <cstdlib>

#include "server/xie/codecs/jpeg/decompressor.h"

namespace quorix::xie {
namespace {

// A few bytes can describe four thousand million pixels.
constexpr size_t kMaxSamples = 1 << 16;

std::vector<uint8_t> Decode(Bytes stream, size_t pieceSize, bool upsample) {
  JPEGDecompressor decompressor(upsample);
  const jpeg::Frame& frame = decompressor.frame();
  CodedInput rest{stream}, piece;
  std::vector<uint8_t> samples;
  for (size_t y = 0; (y == 0 || y < frame.height) && samples.size() < kMaxSamples; ++y) {
    DecodeStatus status;
    while ((status = decompressor.decodeLine(piece)) == DecodeStatus::NeedsInput) {
      piece = {rest.take(pieceSize), rest.bytes.empty()};
    }
    if (status == DecodeStatus::Failed) break;
    for (size_t component = 0; component < frame.components.size(); ++component) {
      samples.resize(samples.size() + frame.width);
      decompressor.readLine(component, std::span(samples).last(frame.width));
    }
  }
  return samples;
}

}  // namespace
}  // namespace quorix::xie

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quorix::xie::Decode;
  const bool upsample = size % 2 == 0;
  if (Decode({data, size}, size, upsample) != Decode({data, size}, 1 + size % 7, upsample)) std::abort();
  return 0;
}
