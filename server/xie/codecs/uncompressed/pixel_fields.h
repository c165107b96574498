// Where the pixels of one band lie in a line of uncompressed data, and the kernels that unpack and pack them.
//
// A pixel's bits fall into up to four bytes. The fill order says from which end each byte fills, and the pixel order
// whether the first byte holds the least or the most significant part. Pixels that sit in words of their own are moved
// as whole words instead, unmasked, and these take their byte order from the fill order.

#ifndef QUORIX_SERVER_XIE_CODECS_UNCOMPRESSED_PIXEL_FIELDS_H
#define QUORIX_SERVER_XIE_CODECS_UNCOMPRESSED_PIXEL_FIELDS_H

#include <array>
#include <optional>
#include <vector>

#include "server/xie/codecs/vector_width.h"
#include "server/xie/engine/definitions/coding.h"
#include "server/xie/engine/runtime/pixels.h"

namespace quorix::xie {

struct FieldLayout {
  size_t width;
  size_t firstBit;  // Of pixel 0, from the start of the line.
  size_t stride;
  unsigned depth;
};

class PixelField {
 public:
  // A band alone in its stream. `stream` gives the stride and pitch.
  static PixelField Plane(const FormatRec& band, const FormatRec& stream, size_t leftPad, Orientation fillOrder,
                          Orientation pixelOrder);

  // One of the three bands of an interleaved stream. Its words follow the pixel order, as all its fields do.
  static PixelField Component(const FormatRec& band, const FormatRec& stream, size_t firstBit, Orientation fillOrder,
                              Orientation pixelOrder);

  // The plain loop that serves every layout, which the faster kernels must match.
  static PixelField General(const FormatRec& band, const FormatRec& stream, size_t firstBit, Orientation fillOrder,
                            Orientation pixelOrder);

  // The line starts at bit `remainder` of the first byte of `coded`. Both write into zeroed memory.
  void unpack(Bytes coded, size_t remainder, Line row) const { kernels_.unpack(coded, row, shifted(remainder)); }
  void pack(Bytes row, size_t remainder, Line coded) const { kernels_.pack(row, coded, shifted(remainder)); }

  const FieldLayout& layout() const { return layout_; }

  struct Kernels {
    void (*unpack)(Bytes coded, Line row, FieldLayout);
    void (*pack)(Bytes row, Line coded, FieldLayout);
  };

 private:
  PixelField(FieldLayout layout, Kernels kernels) : layout_(layout), kernels_(kernels) {}

  FieldLayout shifted(size_t bits) const {
    return {layout_.width, layout_.firstBit + bits, layout_.stride, layout_.depth};
  }

  FieldLayout layout_;
  Kernels kernels_;
};

struct BandField {
  size_t band;
  PixelField field;
};

// Three bands of one byte each in every pixel of an interleaved stream, 3 or 4 bytes apart, as 8-bit colour is sent
// whatever the band and fill orders. One pass over the line moves all three, at about the speed of a copy.
class ByteTriple {
 public:
  // None for any other layout. `fields` in stream order, as FieldsOfStream gives them.
  static std::optional<ByteTriple> Of(std::span<const BandField> fields, const FormatRec& stream,
                                      VectorWidth width = BestVectorWidth());

  // The rows in the order of the fields. The line starts on a byte boundary.
  void unpack(Bytes coded, std::array<Line, 3> rows) const;
  void pack(std::array<Bytes, 3> rows, Line coded) const;

  using Unpacker = void (*)(const uint8_t* pixels, std::array<uint8_t*, 3> rows, size_t width);
  using Packer = void (*)(std::array<const uint8_t*, 3> rows, uint8_t* pixels, size_t width);

 private:
  ByteTriple(size_t width, size_t first, size_t stride, Unpacker unpacker, Packer packer)
      : width_(width), first_(first), stride_(stride), unpacker_(unpacker), packer_(packer) {}

  // The bytes from the first component of pixel 0 to the last of the last pixel.
  size_t span() const { return width_ == 0 ? 0 : stride_ * (width_ - 1) + 3; }

  size_t width_, first_, stride_;  // In bytes, but the width.
  Unpacker unpacker_;
  Packer packer_;
};

// The bands of an image that one of its streams carries, in stream order.
std::vector<BandField> FieldsOfStream(const DecodeParams& coding, std::span<const FormatRec> image,
                                      const FormatRec& format, size_t stream);

// The band that a stream carries when the bands are not interleaved.
size_t BandOfPlane(const DecodeParams& coding, size_t stream);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_UNCOMPRESSED_PIXEL_FIELDS_H
