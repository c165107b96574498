// Turns a baseline JPEG stream into lines of 8-bit samples, one for each component. It holds three rows of MCUs,
// whatever the height of the image, and needs nothing of a photoflo.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_DECOMPRESSOR_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_DECOMPRESSOR_H

#include <optional>
#include <span>
#include <vector>

#include "server/xie/codecs/jpeg/dct.h"
#include "server/xie/codecs/jpeg/huffman_decoder.h"
#include "server/xie/codecs/jpeg/sampling.h"

namespace quorix::xie {

class JPEGDecompressor {
 public:
  // Without upsampling, a subsampled component fills the top left of the lines of each MCU row, and the rest is zero.
  explicit JPEGDecompressor(bool upsample) : upsample_(upsample) {}

  // Moves on to the next line, of which there must be one. The other routines can be used after Ready.
  DecodeStatus decodeLine(CodedInput& input);

  const jpeg::Frame& frame() const { return headers_.frame(); }

  // Writes as many samples as the frame is wide.
  void readLine(size_t component, std::span<uint8_t> out) const;

 private:
  // The coefficients of one row of MCUs, eight blocks of a block row side by side.
  struct RowCoefficients {
    std::vector<jpeg::BlockLanes<int16_t>> groups;  // Block row by block row.
    std::vector<uint8_t> hasAC;                     // By group.
    size_t groupsAcross;
  };

  DecodeStatus start(CodedInput& input);
  DecodeStatus decodeMCURow(CodedInput& input);
  void decodeBlocks(size_t component);
  void transformBlocks(size_t component);

  const bool upsample_;
  const jpeg::InverseLanesKernel transform_ = jpeg::InverseLanesFor(BestVectorWidth());
  const jpeg::SamplingKernels sampling_ = jpeg::SamplingFor(BestVectorWidth());
  jpeg::HeaderReader headers_;
  std::optional<jpeg::Layout> layout_;
  std::optional<jpeg::HuffmanDecoder> entropy_;
  std::vector<jpeg::SampleRows> components_;
  std::vector<RowCoefficients> coefficients_;
  size_t mcuRowsDone_ = 0, mcusDone_ = 0;
  size_t linesDone_ = 0;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_DECOMPRESSOR_H
