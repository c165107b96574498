// The codecs for two-level images: CCITT-G31D, CCITT-G32D, CCITT-G42D, TIFF-2 and TIFF-PACKBITS. They work a line at a
// time, on bit rows of BitRowBytes(width), and need nothing of a photoflo.

#ifndef QUORIX_SERVER_XIE_CODECS_FAX_BITONAL_CODECS_H
#define QUORIX_SERVER_XIE_CODECS_FAX_BITONAL_CODECS_H

#include <memory>
#include <vector>

#include "server/xie/codecs/fax/change_lists.h"
#include "server/xie/codecs/photo/coded_input.h"
#include "server/xie/engine/definitions/coding.h"

namespace quorix::xie {

class BitonalDecoder {
 public:
  virtual ~BitonalDecoder() = default;

  // After Ready, the line can be had in either form until the next call.
  virtual DecodeStatus decodeLine(CodedInput& input) = 0;

  void readBits(Line line) const;
  Changes readChanges();
  bool firstRunValue() const { return firstRunValue_; }

 protected:
  BitonalDecoder(const DecodeParams& coding, uint32_t width, bool firstRunValue)
      : width_(width), normal_(coding.normal), firstRunValue_(firstRunValue) {}

  // The line as it was coded, before the bits of each byte are reversed for data that are not `normal`.
  virtual void codedBits(Line line) const = 0;
  virtual Changes codedChanges() { return changesFromBits(); }

  const uint32_t width_;

 private:
  Changes changesFromBits();

  const bool normal_;
  const bool firstRunValue_;
  std::vector<uint8_t> row_;
  std::vector<uint32_t> rowChanges_;
};

// Both routines append to `out`.
class BitonalEncoder {
 public:
  virtual ~BitonalEncoder() = default;
  virtual void encodeLine(Bytes line, std::vector<uint8_t>& out) = 0;
  virtual void finish(std::vector<uint8_t>&) {}
};

std::unique_ptr<BitonalDecoder> MakeBitonalDecoder(const DecodeParams& coding, uint32_t width);
std::unique_ptr<BitonalEncoder> MakeBitonalEncoder(const EncodeParams& coding, uint32_t width);

// What those two choose between.
std::unique_ptr<BitonalDecoder> MakeFaxDecoder(const DecodeParams& coding, uint32_t width);
std::unique_ptr<BitonalEncoder> MakeFaxEncoder(const EncodeParams& coding, uint32_t width);
std::unique_ptr<BitonalDecoder> MakePackBitsDecoder(const DecodeParams& coding, uint32_t width);
std::unique_ptr<BitonalEncoder> MakePackBitsEncoder(const EncodeParams& coding, uint32_t width);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_FAX_BITONAL_CODECS_H
