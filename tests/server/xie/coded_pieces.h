// Feeds a stream to a decoder in pieces of one size, and damages streams in ways that can be repeated.

#ifndef QUORIX_TESTS_SERVER_XIE_CODED_PIECES_H
#define QUORIX_TESTS_SERVER_XIE_CODED_PIECES_H

#include <random>
#include <vector>

#include "server/xie/codecs/photo/coded_input.h"

namespace quorix::xie {

using Buffer = std::vector<uint8_t>;

constexpr size_t kWhole = 1 << 30;

// Each piece is a block of its own, so reading outside it is caught. The last one is empty.
class CodedPieces {
 public:
  CodedPieces(Bytes stream, size_t pieceSize) : rest_{stream}, pieceSize_(pieceSize) {}

  bool nextLine(auto& decoder) {
    DecodeStatus status;
    while ((status = decoder.decodeLine(input_)) == DecodeStatus::NeedsInput) {
      const Bytes next = rest_.take(pieceSize_);
      piece_ = Buffer(next.begin(), next.end());
      input_ = {piece_, next.empty()};
    }
    return status == DecodeStatus::Ready;
  }

 private:
  CodedInput rest_, input_;
  const size_t pieceSize_;
  Buffer piece_;
};

inline Buffer Mutated(Buffer stream, std::minstd_rand& random) {
  for (int count = 1 + random() % 4; count > 0; --count) {
    const std::array<uint8_t, 4> values{0, 0xFF, static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    const size_t place = random() % stream.size();
    stream[place] = values[random() % values.size()];
  }
  if (random() % 4 == 0) stream.resize(random() % stream.size());
  return stream;
}

}  // namespace quorix::xie

#endif  // QUORIX_TESTS_SERVER_XIE_CODED_PIECES_H
