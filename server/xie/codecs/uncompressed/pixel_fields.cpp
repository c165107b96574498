/*
 * Moves pixels between rows of a band and the bit or byte layout of an uncompressed stream.
 * FieldsOfStream lists the fields of one stream, and each PixelField carries a layout with a pair
 * of kernels, chosen once when it is made. The general kernels take any bit position piece by
 * piece, while the aligned ones move whole words or bytes. ByteTriple::Of looks at finished fields
 * and, where three adjacent bytes make up a pixel, offers a kernel that handles the three bands in
 * one loop. Both kinds of kernel work a row at a time and keep no state between rows.
 */
#include "server/xie/codecs/uncompressed/pixel_fields.h"

#include <algorithm>
#include <cstring>

#include "server/xie/codecs/bit_rows.h"

namespace quorix::xie {
namespace {

using Kernels = PixelField::Kernels;

// The part of a pixel that lies in one byte of the stream.
struct Piece {
  size_t byte;
  // The mask is right-aligned. byteShift is the place of its lowest bit in the stream's byte, and
  // valueShift its place in the pixel's value.
  unsigned mask, byteShift, valueShift;
};

// Cuts a field at the byte boundaries of the stream. A field of depth 4 at bit 6 gives 2 bits in
// byte 0 and 2 in byte 1. With fillMS their byteShifts are 0 and 6, without it 6 and 0; with
// pixelMS their valueShifts are 2 and 0, without it 0 and 2.
template <bool fillMS, bool pixelMS, class Visitor>
void ForEachPiece(size_t bit, unsigned depth, Visitor visit) {
  for (unsigned done = 0; done < depth;) {
    const unsigned used = (bit + done) % 8;
    // A piece ends at the end of its byte or of the field, whichever comes first, so `done` grows
    // each time and the loop ends.
    const unsigned count = std::min(8 - used, depth - done);
    visit(Piece{(bit + done) / 8, (1u << count) - 1, fillMS ? 8 - used - count : used,
                pixelMS ? depth - done - count : done});
    done += count;
  }
}

template <class P, bool fillMS, bool pixelMS>
struct GeneralKernels {
  static void Unpack(Bytes coded, Line row, FieldLayout layout) {
    for (size_t x = 0; x < layout.width; ++x) {
      uint32_t value = 0;
      // Pixels are `stride` bits apart, of which `depth` are read; padding between them is
      // ignored. For bits the depth is the constant 1.
      ForEachPiece<fillMS, pixelMS>(
          layout.firstBit + x * layout.stride, kIsBit<P> ? 1 : layout.depth,
          [&](Piece piece) { value |= (coded[piece.byte] >> piece.byteShift & piece.mask) << piece.valueShift; });
      StorePixel(row, x, static_cast<P>(value));
    }
  }

  static void Pack(Bytes row, Line coded, FieldLayout layout) {
    for (size_t x = 0; x < layout.width; ++x) {
      const uint32_t value = LoadPixel<P>(row, x);
      // Pieces are ORed into the stream, so that fields sharing a byte leave each other's bits
      // alone. The target bits must therefore be 0 before the row is packed.
      ForEachPiece<fillMS, pixelMS>(
          layout.firstBit + x * layout.stride, kIsBit<P> ? 1 : layout.depth,
          [&](Piece piece) { coded[piece.byte] |= (value >> piece.valueShift & piece.mask) << piece.byteShift; });
    }
  }
};

template <class P>
P Swapped(P value) {
  if constexpr (sizeof(P) == 2) return __builtin_bswap16(value);
  if constexpr (sizeof(P) == 4) return __builtin_bswap32(value);
  return value;
}

// Moves `count` words between two arrays that need not be aligned, whose words are the given number of bytes apart.
template <class P, bool swaps>
void MoveWords(Bytes from, size_t fromStep, Line to, size_t toStep, size_t count) {
  // One of the two sides is a row whose words lie sizeof(P) apart, so equal steps mean that both
  // are contiguous and one copy will do.
  if (!swaps && fromStep == toStep) {
    std::ranges::copy(from.first(count * sizeof(P)), to.begin());
    return;
  }
  for (size_t x = 0; x < count; ++x) {
    P word;
    // The stream's words may lie at any byte address, so they are moved by memcpy and not through
    // a pointer to P.
    std::memcpy(&word, &from[x * fromStep], sizeof word);
    if (swaps) word = Swapped(word);
    std::memcpy(&to[x * toStep], &word, sizeof word);
  }
}

template <class P, bool msFirst>
struct AlignedKernels {
  // Words in memory are least significant byte first, so the other order needs a swap. Single
  // bytes have no order.
  static constexpr bool kSwaps = msFirst && sizeof(P) > 1;

  static void Unpack(Bytes coded, Line row, FieldLayout layout) {
    MoveWords<P, kSwaps>(coded.subspan(layout.firstBit / 8), layout.stride / 8, row, sizeof(P), layout.width);
  }

  static void Pack(Bytes row, Line coded, FieldLayout layout) {
    MoveWords<P, kSwaps>(row, sizeof(P), coded.subspan(layout.firstBit / 8), layout.stride / 8, layout.width);
  }
};

// Whole bytes of bits. Those past the width are cleared either way.
template <bool msFirst>
struct AlignedKernels<Bit, msFirst> {
  static void Move(Bytes from, Line to, size_t width, bool toStream) {
    const Bytes bits = from.first((width + 7) / 8);
    if (msFirst) {
      ReverseBits(bits, to);
    } else {
      std::ranges::copy(bits, to.begin());
    }
    // The negation is unsigned, so this is the number of unused bits in the last byte: 3 for a
    // width of 13, which keeps 0x1F, and 0 for a width of 16, which keeps 0xFF. The width must be
    // at least 1, as the last byte is always written.
    const uint8_t kept = 0xFF >> (-width % 8);
    // In a stream filled from the most significant bit the used bits are at the top, so the mask
    // is mirrored: 0x1F becomes 0xF8. A row has them at the bottom in either case.
    to[bits.size() - 1] &= msFirst && toStream ? BitReverseTable[kept] : kept;
  }

  static void Unpack(Bytes coded, Line row, FieldLayout layout) {
    Move(coded.subspan(layout.firstBit / 8), row, layout.width, false);
  }
  static void Pack(Bytes row, Line coded, FieldLayout layout) {
    // Unlike the general kernel, this overwrites whole bytes, so what they held before does not
    // matter.
    Move(row, coded.subspan(layout.firstBit / 8), layout.width, true);
  }
};

template <class Pair>
constexpr Kernels kKernelsOf{Pair::Unpack, Pair::Pack};

Kernels ChooseGeneral(DataClass dataClass, Orientation fillOrder, Orientation pixelOrder) {
  return ForConstrainedType(dataClass, [&]<class P>(P) {
    constexpr Kernels table[2][2] = {
        {kKernelsOf<GeneralKernels<P, false, false>>, kKernelsOf<GeneralKernels<P, false, true>>},
        {kKernelsOf<GeneralKernels<P, true, false>>, kKernelsOf<GeneralKernels<P, true, true>>}};
    // The indices follow the order of the template arguments, fill order first and pixel order
    // second.
    return table[fillOrder == Orientation::MSFirst][pixelOrder == Orientation::MSFirst];
  });
}

Kernels ChooseAligned(DataClass dataClass, Orientation order) {
  return ForConstrainedType(dataClass, [&]<class P>(P) {
    return order == Orientation::MSFirst ? kKernelsOf<AlignedKernels<P, true>> : kKernelsOf<AlignedKernels<P, false>>;
  });
}

// Component k of pixel x is byte kStride * x + k. Written for the compiler to vectorise.
template <size_t kStride>
void UnpackByteTriple(const uint8_t* pixels, std::array<uint8_t*, 3> rows, size_t width) {
  // __restrict promises that the rows overlap neither each other nor the pixels, which lets the
  // loop be vectorised without checks for it.
  uint8_t* __restrict first = rows[0];
  uint8_t* __restrict second = rows[1];
  uint8_t* __restrict third = rows[2];
  for (size_t x = 0; x < width; ++x) {
    first[x] = pixels[kStride * x];
    second[x] = pixels[kStride * x + 1];
    third[x] = pixels[kStride * x + 2];
  }
}

template <size_t kStride>
void PackByteTriple(std::array<const uint8_t*, 3> rows, uint8_t* pixels, size_t width) {
  const uint8_t* __restrict first = rows[0];
  const uint8_t* __restrict second = rows[1];
  const uint8_t* __restrict third = rows[2];
  uint8_t* __restrict out = pixels;
  for (size_t x = 0; x < width; ++x) {
    // With a stride of 4, the fourth byte of each pixel is not written and keeps what it held.
    out[kStride * x] = first[x];
    out[kStride * x + 1] = second[x];
    out[kStride * x + 2] = third[x];
  }
}

// flatten inlines the plain loop into this function, where it is compiled for AVX2. Left as a
// call, it would run the code built for the baseline. It must run only on a processor that has
// AVX2.
template <size_t kStride>
[[gnu::target("avx2"), gnu::flatten]] void UnpackByteTripleWide(const uint8_t* pixels, std::array<uint8_t*, 3> rows,
                                                                size_t width) {
  UnpackByteTriple<kStride>(pixels, rows, width);
}

template <size_t kStride>
[[gnu::target("avx2"), gnu::flatten]] void PackByteTripleWide(std::array<const uint8_t*, 3> rows, uint8_t* pixels,
                                                              size_t width) {
  PackByteTriple<kStride>(rows, pixels, width);
}

struct ByteTripleKernels {
  ByteTriple::Unpacker unpack;
  ByteTriple::Packer pack;
};

template <size_t kStride>
ByteTripleKernels ByteTripleKernelsOf(VectorWidth width) {
  if (width == VectorWidth::Wide) return {UnpackByteTripleWide<kStride>, PackByteTripleWide<kStride>};
  return {UnpackByteTriple<kStride>, PackByteTriple<kStride>};
}

}  // namespace

PixelField PixelField::General(const FormatRec& band, const FormatRec& stream, size_t firstBit, Orientation fillOrder,
                               Orientation pixelOrder) {
  return {{band.width, firstBit, stream.stride, band.depth}, ChooseGeneral(band.dataClass, fillOrder, pixelOrder)};
}

PixelField PixelField::Plane(const FormatRec& band, const FormatRec& stream, size_t leftPad, Orientation fillOrder,
                             Orientation pixelOrder) {
  // The unit of alignment in bits: the size of a pixel in the band's rows, but at least a byte, so
  // that bit planes are judged by whole bytes.
  const size_t unit = std::max<size_t>(band.stride, 8);
  const bool ownsWords = band.dataClass == DataClass::Bit ? stream.stride == 1 : stream.stride % unit == 0;
  // The pitch counts as well as the pad, since each line must start on a unit for one layout to
  // serve them all. A 16-bit band with a left pad of 8 takes the general kernels.
  const bool aligned = ownsWords && leftPad % unit == 0 && stream.pitch % unit == 0;
  return {{band.width, leftPad, stream.stride, band.depth},
          aligned ? ChooseAligned(band.dataClass, fillOrder) : ChooseGeneral(band.dataClass, fillOrder, pixelOrder)};
}

PixelField PixelField::Component(const FormatRec& band, const FormatRec& stream, size_t firstBit, Orientation fillOrder,
                                 Orientation pixelOrder) {
  // Where fields are whole bytes on byte boundaries, the fill order has no effect: each piece is a
  // full byte with a byteShift of 0. The pixel order alone decides the order of the bytes, so it
  // is what the aligned kernels are given.
  const bool aligned = band.depth % 8 == 0 && firstBit % 8 == 0 && stream.stride % 8 == 0 && stream.pitch % 8 == 0;
  return {{band.width, firstBit, stream.stride, band.depth},
          aligned ? ChooseAligned(band.dataClass, pixelOrder) : ChooseGeneral(band.dataClass, fillOrder, pixelOrder)};
}

std::optional<ByteTriple> ByteTriple::Of(std::span<const BandField> fields, const FormatRec& stream,
                                         VectorWidth width) {
  if (fields.size() != 3 || stream.pitch % 8 != 0) return std::nullopt;
  const FieldLayout& first = fields[0].field.layout();
  for (size_t k = 0; k < fields.size(); ++k) {
    const FieldLayout& layout = fields[k].field.layout();
    // Field k must sit k bytes after the first. In a 32-bit pixel with a leading pad byte, the
    // fields start at bits 8, 16 and 24.
    const bool follows = layout.firstBit == first.firstBit + 8 * k && layout.width == first.width;
    if (!follows || layout.depth != 8 || layout.stride != first.stride) return std::nullopt;
  }
  // The kernels address bytes, so the first field must start on one; the pitch was checked above
  // so that this holds on each line.
  if (first.firstBit % 8 != 0) return std::nullopt;
  ByteTripleKernels kernels;
  if (first.stride == 24) {
    kernels = ByteTripleKernelsOf<3>(width);
  } else if (first.stride == 32) {
    kernels = ByteTripleKernelsOf<4>(width);
  } else {
    return std::nullopt;
  }
  return ByteTriple(first.width, first.firstBit / 8, first.stride / 8, kernels.unpack, kernels.pack);
}

// rows[k] receives the k-th component in the stream, so the caller must order the rows as the
// fields given to Of, which need not be the order of the bands.
void ByteTriple::unpack(Bytes coded, std::array<Line, 3> rows) const {
  const Bytes pixels = coded.subspan(first_, span());
  std::array<uint8_t*, 3> starts;
  // The kernels take bare pointers and a width, so the spans are cut to the needed length here.
  for (size_t k = 0; k < rows.size(); ++k) starts[k] = rows[k].first(width_).data();
  unpacker_(pixels.data(), starts, width_);
}

void ByteTriple::pack(std::array<Bytes, 3> rows, Line coded) const {
  const Line pixels = coded.subspan(first_, span());
  std::array<const uint8_t*, 3> starts;
  for (size_t k = 0; k < rows.size(); ++k) starts[k] = rows[k].first(width_).data();
  packer_(starts, pixels.data(), width_);
}

size_t BandOfPlane(const DecodeParams& coding, size_t stream) { return OrderedBand(stream, coding.bandOrder); }

// Lists the bands found in one stream with the place of each: a single field when every band has
// its own plane, otherwise one per band in the order of the components.
std::vector<BandField> FieldsOfStream(const DecodeParams& coding, std::span<const FormatRec> image,
                                      const FormatRec& format, size_t stream) {
  size_t firstBit = coding.leftPad[stream];
  if (coding.interleave == Interleave::BandByPlane) {
    const size_t band = BandOfPlane(coding, stream);
    return {{band, PixelField::Plane(image[band], format, firstBit, coding.fillOrder, coding.pixelOrder)}};
  }
  std::vector<BandField> fields;
  for (size_t component = 0; component < image.size(); ++component) {
    const size_t band = OrderedBand(component, coding.bandOrder);
    fields.push_back({band, PixelField::Component(image[band], format, firstBit, coding.fillOrder, coding.pixelOrder)});
    // The next component starts where this one ends, so the depth added is that of the band stored
    // here. Depths of 5, 6 and 5 after a pad of 0 start at bits 0, 5 and 11.
    firstBit += image[band].depth;
  }
  return fields;
}

}  // namespace quorix::xie
