/*
 * Checks ByteTriple, which handles three interleaved byte bands in one call, against the general
 * PixelField loop, which handles one band at a time. Stream turns a Layout into coding and format
 * records and derives the fields that both paths start from. Random bytes go through both, in each
 * direction and at each vector width on offer, and the results must agree to the byte. The last
 * test holds layouts that ByteTriple must turn down.
 */
#include "server/xie/codecs/uncompressed/pixel_fields.h"

#include <gmock/gmock.h>

#include <random>

#include "tests/server/xie/vector_widths.h"

namespace quorix::xie {
namespace {

using Rows = std::array<std::vector<uint8_t>, 3>;

struct Layout {
  unsigned stride, leftPad, depth = 8;
  Orientation bandOrder = Orientation::LSFirst, fillOrder = Orientation::LSFirst, pixelOrder = Orientation::LSFirst;
};

// Three bands of `width` pixels interleaved in one stream, with lines padded to whole words.
struct Stream {
  Stream(const Layout& layout, uint32_t width) {
    const uint32_t levels = 1u << layout.depth;
    const bool pairs = layout.depth > 8;
    const FormatRec band{pairs ? DataClass::Pair : DataClass::Byte,
                         static_cast<uint8_t>(layout.depth),
                         width,
                         1,
                         levels,
                         static_cast<uint16_t>(pairs ? 16 : 8),
                         0};
    image = {band, band, band};
    const uint64_t bits = layout.leftPad + uint64_t{width} * layout.stride;
    // Unsigned negation gives the padding: -bits % 32 is the distance up to the next multiple of
    // 32, or 0 at one. Two 24-bit pixels after a pad of 8 make 56 bits, so 8 are added to reach
    // 64.
    format = {DataClass::Stream, 0, width, 1, 0, static_cast<uint16_t>(layout.stride), bits + -bits % 32};
    coding.technique = Coding::UncompressedTriple;
    coding.interleave = Interleave::BandByPixel;
    coding.bandOrder = layout.bandOrder;
    coding.fillOrder = layout.fillOrder;
    coding.pixelOrder = layout.pixelOrder;
    coding.leftPad[0] = layout.leftPad;
    // The fields are derived from the records above, so this must follow their last assignment.
    fields = FieldsOfStream(coding, image, format, 0);
  }

  // Here k counts fields, not bands: the field itself tells which band's record applies.
  PixelField general(size_t k) const {
    return PixelField::General(image[fields[k].band], format, fields[k].field.layout().firstBit, coding.fillOrder,
                               coding.pixelOrder);
  }

  DecodeParams coding;
  std::array<FormatRec, 3> image;
  FormatRec format;
  std::vector<BandField> fields;
};

std::vector<uint8_t> Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

const Layout kByteTriples[] = {
    {24, 0},
    {24, 8, 8, Orientation::MSFirst},
    {24, 0, 8, Orientation::LSFirst, Orientation::MSFirst, Orientation::MSFirst},
    {24, 40, 8, Orientation::MSFirst, Orientation::MSFirst, Orientation::LSFirst},
    {32, 0},
    {32, 8, 8, Orientation::MSFirst, Orientation::MSFirst},
    {32, 16, 8, Orientation::LSFirst, Orientation::LSFirst, Orientation::MSFirst},
};
// None is a multiple of 8, so code that takes pixels in such groups has a remainder to finish.
const uint32_t kWidths[] = {1, 2, 15, 33, 100, 2049};

TEST(ByteTriples, unpack_as_the_general_loop_does) {
  for (const Layout& layout : kByteTriples) {
    for (const uint32_t width : kWidths) {
      const Stream stream(layout, width);
      const std::vector<uint8_t> coded = Noise(stream.format.pitchBytes(), width + layout.leftPad);
      Rows expected;
      for (size_t k = 0; k < 3; ++k) {
        // The four bytes past the last pixel are compared too, so both paths must leave them
        // alike.
        expected[k].assign(width + 4, 0);
        stream.general(k).unpack(coded, 0, expected[k]);
      }
      for (const VectorWidth vectors : VectorWidthsHere()) {
        const auto triple = ByteTriple::Of(stream.fields, stream.format, vectors);
        ASSERT_TRUE(triple) << layout.stride << " " << layout.leftPad;
        Rows rows;
        for (auto& row : rows) row.assign(width + 4, 0);
        triple->unpack(coded, {rows[0], rows[1], rows[2]});
        EXPECT_EQ(rows, expected) << layout.stride << " " << layout.leftPad << " " << width;
      }
    }
  }
}

TEST(ByteTriples, pack_as_the_general_loop_does) {
  for (const Layout& layout : kByteTriples) {
    for (const uint32_t width : kWidths) {
      const Stream stream(layout, width);
      Rows rows;
      // Each band has its own seed, so bands packed in the wrong order would show.
      for (size_t k = 0; k < 3; ++k) rows[k] = Noise(width, width * 3 + k);
      std::vector<uint8_t> expected(stream.format.pitchBytes());
      for (size_t k = 0; k < 3; ++k) stream.general(k).pack(rows[k], 0, expected);
      for (const VectorWidth vectors : VectorWidthsHere()) {
        const auto triple = ByteTriple::Of(stream.fields, stream.format, vectors);
        ASSERT_TRUE(triple);
        // This starts zeroed like the expected line, and the comparison takes in the bits that
        // belong to no band.
        std::vector<uint8_t> coded(stream.format.pitchBytes());
        triple->pack({rows[0], rows[1], rows[2]}, coded);
        EXPECT_EQ(coded, expected) << layout.stride << " " << layout.leftPad << " " << width;
      }
    }
  }
}

TEST(ByteTriples, leave_other_layouts_to_the_field_kernels) {
  // In turn: 16-bit bands, a stride of five bytes, a pad ending inside a byte, a stride of broken
  // bytes, then bands of 7 and 5 bits.
  const Layout others[] = {{48, 0, 16}, {40, 0}, {24, 4}, {27, 0}, {24, 0, 7}, {16, 0, 5}};
  for (const Layout& layout : others) {
    EXPECT_FALSE(ByteTriple::Of(Stream(layout, 10).fields, Stream(layout, 10).format)) << layout.stride;
  }
}

}  // namespace
}  // namespace quorix::xie
