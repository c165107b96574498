// How compressed bytes reach a decoder. They may come in pieces of any size: a decoder takes what it can from the front
// of a piece, keeps no pointer into it, and gives the same image however the stream was cut.

#ifndef QUORIX_SERVER_XIE_CODECS_PHOTO_CODED_INPUT_H
#define QUORIX_SERVER_XIE_CODECS_PHOTO_CODED_INPUT_H

#include "server/xie/engine/runtime/bands.h"

namespace quorix::xie {

struct CodedInput {
  Bytes bytes;
  bool isLast = false;  // The stream ends with these bytes.

  // Up to `count` bytes.
  Bytes take(size_t count) {
    const Bytes taken = bytes.first(std::min(count, bytes.size()));
    bytes = bytes.subspan(taken.size());
    return taken;
  }

  uint8_t takeByte() { return take(1)[0]; }
};

enum class DecodeStatus {
  Ready,
  NeedsInput,  // The whole piece has been taken, and it was not the last.
  Failed,      // The data are corrupt or have ended early; the decoder must not be called again.
};

// For a decoder that has used up its piece and needs more.
inline DecodeStatus Starved(const CodedInput& input) {
  return input.isLast ? DecodeStatus::Failed : DecodeStatus::NeedsInput;
}

// Offers the decoder one strip of a band after another until it has a line, fails or has had them all.
template <class Decoder>
DecodeStatus DecodeLineFrom(InputBand& band, Decoder& decoder) {
  DecodeStatus status;
  do {
    const Bytes piece = band.peek();
    CodedInput input{piece, band.isFinal() && piece.size() == band.available()};
    status = decoder.decodeLine(input);
    band.advance(piece.size() - input.bytes.size());
  } while (status == DecodeStatus::NeedsInput && band.available());
  return status;
}

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_PHOTO_CODED_INPUT_H
