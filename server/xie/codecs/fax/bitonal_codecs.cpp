/*
 * Chooses between the PackBits and fax codecs by technique, and gives a decoded line as bits or as
 * changes, whichever form the codec itself produces.
 */
#include "server/xie/codecs/fax/bitonal_codecs.h"

#include "server/xie/codecs/bit_rows.h"

namespace quorix::xie {

void BitonalDecoder::readBits(Line line) const {
  codedBits(line);
  if (!normal_) ReverseBits(line, line);
}

// Reversing the bits of each byte moves the changes, so data that are not `normal` are counted
// again from the corrected row. That result lives in rowChanges_ until the next count.
Changes BitonalDecoder::readChanges() { return normal_ ? codedChanges() : changesFromBits(); }

Changes BitonalDecoder::changesFromBits() {
  row_.resize(BitRowBytes(width_));
  readBits(row_);
  CountRuns(row_, width_, firstRunValue_, rowChanges_);
  return rowChanges_;
}

std::unique_ptr<BitonalDecoder> MakeBitonalDecoder(const DecodeParams& coding, uint32_t width) {
  return coding.technique == Coding::TIFFPackBits ? MakePackBitsDecoder(coding, width) : MakeFaxDecoder(coding, width);
}

std::unique_ptr<BitonalEncoder> MakeBitonalEncoder(const EncodeParams& coding, uint32_t width) {
  return coding.technique == Coding::TIFFPackBits ? MakePackBitsEncoder(coding, width) : MakeFaxEncoder(coding, width);
}

}  // namespace quorix::xie
