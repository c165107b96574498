// Where the pixels of one band lie in a line of uncompressed data, and the kernels that unpack and pack them.
//
// A pixel's bits fall into up to four bytes. The fill order says from which end each byte fills, and the pixel order
// whether the first byte holds the least or the most significant part. Pixels that sit in words of their own are moved
// as whole words instead, unmasked, and these take their byte order from the fill order.

#ifndef QUORIX_SERVER_XIE_CODECS_UNCOMPRESSED_PIXEL_FIELDS_H
#define QUORIX_SERVER_XIE_CODECS_UNCOMPRESSED_PIXEL_FIELDS_H

#include <vector>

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

  // The line starts at bit `remainder` of the first byte of `coded`. Both write into zeroed memory.
  void unpack(Bytes coded, size_t remainder, Line row) const { kernels_.unpack(coded, row, shifted(remainder)); }
  void pack(Bytes row, size_t remainder, Line coded) const { kernels_.pack(row, coded, shifted(remainder)); }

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

// The bands of an image that one of its streams carries, in stream order.
std::vector<BandField> FieldsOfStream(const DecodeParams& coding, std::span<const FormatRec> image,
                                      const FormatRec& format, size_t stream);

// The band that a stream carries when the bands are not interleaved.
size_t BandOfPlane(const DecodeParams& coding, size_t stream);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_UNCOMPRESSED_PIXEL_FIELDS_H
