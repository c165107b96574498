// The fax and PackBits decoders. Four bytes choose the coding, the width and the size of the pieces, and the rest is
// the stream. Whatever decodes must come back unchanged through the encoder.

#include <cstdlib>

#include "server/xie/codecs/fax/bitonal_codecs.h"

namespace quorix::xie {
namespace {

using Rows = std::vector<std::vector<uint8_t>>;

// Bounds the time and memory of one input, as a few coded bits can stand for a whole wide line.
constexpr size_t kMaxLines = 256;

struct Choices {
  uint8_t options, pieceSize;
  uint16_t width;
};

Rows Decode(const DecodeParams& coding, uint32_t width, Bytes stream, size_t pieceSize) {
  const auto decoder = MakeBitonalDecoder(coding, width);
  // The first piece is empty, so the decoder has to ask for input before it gets any.
  CodedInput rest{stream}, piece;
  Rows rows;
  while (rows.size() < kMaxLines) {
    const DecodeStatus status = decoder->decodeLine(piece);
    if (status == DecodeStatus::Failed) break;
    if (status == DecodeStatus::NeedsInput) {
      // Braces evaluate from left to right, so the flag tells whether anything is left after this
      // piece was taken.
      piece = {rest.take(pieceSize), rest.bytes.empty()};
      continue;
    }
    decoder->readBits(rows.emplace_back(BitRowBytes(width)));
    const Changes changes = decoder->readChanges();
    // Changes must not go backwards or pass the end of the line. Aborting is how the fuzzer learns
    // of a failure.
    if (!std::ranges::is_sorted(changes) || (!changes.empty() && changes.back() > width)) std::abort();
  }
  return rows;
}

void Fuzz(ByteReader input) {
  constexpr std::array kTechniques{Coding::G31D, Coding::G32D, Coding::G42D, Coding::TIFF2, Coding::TIFFPackBits};
  const auto choices = input.read<Choices>();
  if (!choices || choices->width == 0) return;
  // Options of 13, for example, give 13 & 7 = 5 and 5 % 5 = 0, so G31D, with bit 8 choosing
  // LSFirst and bit 16 clear for normal.
  const EncodeParams coding{{.technique = kTechniques[(choices->options & 7) % kTechniques.size()],
                             .encodedOrder = choices->options & 8 ? Orientation::LSFirst : Orientation::MSFirst,
                             .normal = !(choices->options & 16),
                             .radiometric = (choices->options & 32) != 0},
                            (choices->options & 64) != 0,
                            3};
  // The size runs from 1 to 256; a piece of zero bytes would never get through the stream.
  const Rows rows = Decode(coding, choices->width, input.rest(), 1 + choices->pieceSize);
  if (!coding.normal) return;

  const auto encoder = MakeBitonalEncoder(coding, choices->width);
  std::vector<uint8_t> stream;
  for (const auto& row : rows) encoder->encodeLine(row, stream);
  encoder->finish(stream);
  // This time the stream goes in as one piece, while the first pass may have split it anywhere.
  if (Decode(coding, choices->width, stream, stream.size()) != rows) std::abort();
}

}  // namespace
}  // namespace quorix::xie

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorix::xie::Fuzz(quorix::ByteReader({data, size}));
  return 0;
}
