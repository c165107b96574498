// Turns lines of 8-bit samples into a baseline JPEG stream. It holds one row of MCUs, whatever the height of the image,
// and needs nothing of a photoflo.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_COMPRESSOR_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_COMPRESSOR_H

#include <span>
#include <vector>

#include "server/xie/codecs/jpeg/dct.h"
#include "server/xie/codecs/jpeg/huffman_encoder.h"
#include "server/xie/codecs/jpeg/sampling.h"
#include "server/xie/engine/definitions/coding.h"

namespace quorix::xie {

// Throws FloImplementation for a size, sampling factors or tables that it cannot work with.
class JPEGCompressor {
 public:
  JPEGCompressor(const EncodeParams& coding, size_t componentCount, uint32_t width, uint32_t height);

  // Takes the next line of each component and appends to `out` what is ready: the headers with the first line, and all
  // the rest with the last.
  void encodeLine(std::span<const Bytes> lines, std::vector<uint8_t>& out);
  bool isComplete() const { return linesDone_ == frame_.height; }

 private:
  struct Component {
    jpeg::SampleRows full;
    std::optional<jpeg::SampleRows> reduced;
    std::vector<jpeg::HuffmanEncoder::QuantisedBlocks> quantised;  // Those of a row of MCUs, block row by block row.
    size_t groupsAcross;
  };

  void repeatLastLine();
  void encodeMCURow(std::vector<uint8_t>& out);
  void transformBlocks(size_t component);

  const jpeg::Frame frame_;
  const jpeg::Layout layout_;
  jpeg::HuffmanEncoder entropy_;
  const jpeg::ForwardLanesKernel transform_ = jpeg::ForwardLanesFor(BestVectorWidth());
  const jpeg::SamplingKernels sampling_ = jpeg::SamplingFor(BestVectorWidth());
  std::vector<Component> components_;
  uint32_t linesDone_ = 0;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_COMPRESSOR_H
