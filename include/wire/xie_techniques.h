// The image extension's technique groups and numbers, and the parameter records that follow an element.
// Number 0 asks for a group's default.

#ifndef QUORIX_INCLUDE_WIRE_XIE_TECHNIQUES_H
#define QUORIX_INCLUDE_WIRE_XIE_TECHNIQUES_H

#include "include/wire/xie_elements.h"

namespace quorix::xie {

// These values travel in one byte. Each is written out, so a new group in the middle cannot
// renumber the ones after it.
enum class TechniqueGroup : uint8_t {
  Default = 0,
  All = 1,
  ColorAlloc = 2,
  Constrain = 4,
  ConvertFromRGB = 6,
  ConvertToRGB = 8,
  Convolve = 10,
  Decode = 12,
  Dither = 14,
  Encode = 16,
  Gamut = 18,
  Geometry = 20,
  Histogram = 22,
  WhiteAdjust = 24,
};

// A number has a meaning only within its group: 4 is HardClip, CIEXYZ, Ordered or the Gaussian
// histogram. Code that passes a number on must keep its group with it.
enum class ColorAllocTechnique : uint16_t { AllocAll = 2 };
enum class ConstrainTechnique : uint16_t { ClipScale = 2, HardClip = 4 };
enum class ColorSpace : uint16_t { CIELab = 2, CIEXYZ = 4, YCbCr = 6, YCC = 8 };
enum class ConvolveTechnique : uint16_t { Constant = 2 };
enum class DitherTechnique : uint16_t { ErrorDiffusion = 2, Ordered = 4 };
enum class GamutTechnique : uint16_t { None = 1, ClipRGB = 2 };
enum class GeometryTechnique : uint16_t { Antialias = 2, Bilinear = 8, Gaussian = 10, NearestNeighbor = 12 };
enum class HistogramShape : uint16_t { Flat = 2, Gaussian = 4, Hyperbolic = 6 };
enum class WhiteAdjustTechnique : uint16_t { None = 1, CIELabShift = 2 };

// The Decode and Encode groups. ServerChoice is for ExportPhotomap alone.
enum class Coding : uint16_t {
  ServerChoice = 1,
  UncompressedSingle = 2,
  UncompressedTriple = 3,
  // The numbers have gaps, and one read from the wire may fall into them, such as 5 or 12. The
  // enum can hold such a value without an enumerator for it, so a switch over Coding must allow
  // for that.
  G31D = 4,
  G32D = 6,
  G42D = 8,
  JPEGBaseline = 10,
  TIFF2 = 14,
  TIFFPackBits = 16,
};

namespace wire {

struct AllocAll {
  uint32_t fill;
};

// Each member holds all three bands, so the limits are not interleaved by band: `inputHigh` starts
// at byte 12, `outputLow` at 24 and `outputHigh` at 36.
struct ClipScale {
  PerBand<Float> inputLow, inputHigh;
  PerBand<uint32_t> outputLow, outputHigh;
};

// To RGB, each colour space adds a gamut TechniqueChoice; the parameters of nested techniques come last.
struct CIEMatrix {
  std::array<Float, 9> matrix;
  // Only the choice stands here, not its parameters. To RGB with CIELabShift and a gamut technique
  // without parameters, the 40 bytes of this record are followed by 4 for the gamut choice and 12
  // for the illuminant, 56 in all.
  TechniqueChoice whiteAdjust;
};

struct YCbCr {
  PerBand<uint32_t> levels;
  PerBand<Float> luma, bias;
};

struct YCC {
  PerBand<uint32_t> levels;
  PerBand<Float> luma;
  // One number for all bands, unlike the `bias` of YCbCr, which makes this record 28 bytes and not
  // 36.
  Float scale;
};

struct CIELabShift {
  PerBand<Float> illuminant;
};

struct ConvolveConstant {
  PerBand<Float> constant;
};

struct OrderedDither {
  uint8_t thresholdOrder;
  Pad<3> pad;
};

struct GaussianGeometry {
  uint8_t radius, simple;
  Pad<2> pad;
  Float sigma, normalize;
};

struct NearestNeighbor {
  uint8_t modify;
  Pad<3> pad;
};

struct GaussianHistogram {
  Float mean, sigma;
};

struct HyperbolicHistogram {
  uint8_t shapeFactor;
  // Brings `constant` to byte 4. As a named field it keeps the record free of hidden padding,
  // which ByteReader's records must not have.
  Pad<3> pad;
  Float constant;
};

struct DecodeUncompressedSingle {
  Orientation fillOrder, pixelOrder;
  uint8_t pixelStride, leftPad, scanlinePad;
  Pad<3> pad;
};

struct DecodeUncompressedTriple {
  PerBand<uint8_t> leftPad;
  // A PerBand of bytes takes three, so a one-byte order fills up each group of four. Moving the
  // orders together would keep the size at 16 and still break the layout.
  Orientation fillOrder;
  PerBand<uint8_t> pixelStride;
  Orientation pixelOrder;
  PerBand<uint8_t> scanlinePad;
  Orientation bandOrder;
  Interleave interleave;
  Pad<3> pad;
};

// The three CCITT techniques and TIFF-2.
struct DecodeFax {
  Orientation encodedOrder;
  // DecodeTIFFPackBits has the same size but padding in place of `radiometric`, so the two records
  // cannot stand in for each other.
  uint8_t normal, radiometric;
  Pad<1> pad;
};

struct DecodeJPEGBaseline {
  // Here `interleave` comes before `bandOrder`; in the uncompressed triple records it comes after.
  Interleave interleave;
  Orientation bandOrder;
  uint8_t upsample;
  Pad<1> pad;
};

struct DecodeTIFFPackBits {
  Orientation encodedOrder;
  uint8_t normal;
  Pad<2> pad;
};

struct EncodeServerChoice {
  uint8_t preference;
  Pad<3> pad;
};

struct EncodeUncompressedSingle {
  Orientation fillOrder, pixelOrder;
  uint8_t pixelStride, scanlinePad;
};

struct EncodeUncompressedTriple {
  PerBand<uint8_t> pixelStride;
  // This is not the decoding record without `leftPad`: `pixelOrder` now follows the strides, and
  // `fillOrder` follows the scanline pads.
  Orientation pixelOrder;
  PerBand<uint8_t> scanlinePad;
  Orientation fillOrder, bandOrder;
  Interleave interleave;
  Pad<2> pad;
};

// CCITT-G32D adds its K factor, 32 bits.
struct EncodeG3 {
  Orientation encodedOrder;
  // `radiometric` is the third byte here and the second in EncodeG42D. With the K factor, the
  // parameters of G32D take 8 bytes where those of G31D take 4.
  uint8_t alignEOL, radiometric;
  Pad<1> pad;
};

// CCITT-G42D and TIFF-2.
struct EncodeG42D {
  Orientation encodedOrder;
  uint8_t radiometric;
  Pad<2> pad;
};

struct EncodeJPEGBaseline {
  Interleave interleave;
  Orientation bandOrder;
  PerBand<uint8_t> horizontalSamples, verticalSamples;
  // With lengths of 128, 100 and 40, the tables start at bytes 16, 144 and 244 of the parameters
  // and end at 284.
  uint16_t qTableLength, acTableLength, dcTableLength;  // In bytes; the tables follow in this order.
  Pad<2> pad;
};

struct EncodeTIFFPackBits {
  Orientation encodedOrder;
  Pad<3> pad;
};

// The sizes are those on the wire, since records are copied whole. A field added without taking
// its bytes from a Pad fails here, but a swap of equal fields does not.
static_assert(sizeof(AllocAll) == 4 && sizeof(ClipScale) == 48 && sizeof(CIEMatrix) == 40 && sizeof(YCbCr) == 36);
static_assert(sizeof(YCC) == 28 && sizeof(CIELabShift) == 12 && sizeof(ConvolveConstant) == 12);
static_assert(sizeof(OrderedDither) == 4 && sizeof(GaussianGeometry) == 12 && sizeof(NearestNeighbor) == 4);
static_assert(sizeof(GaussianHistogram) == 8 && sizeof(HyperbolicHistogram) == 8);
static_assert(sizeof(DecodeUncompressedSingle) == 8 && sizeof(DecodeUncompressedTriple) == 16);
static_assert(sizeof(DecodeFax) == 4 && sizeof(DecodeJPEGBaseline) == 4 && sizeof(DecodeTIFFPackBits) == 4);
static_assert(sizeof(EncodeServerChoice) == 4 && sizeof(EncodeUncompressedSingle) == 4);
static_assert(sizeof(EncodeUncompressedTriple) == 12 && sizeof(EncodeG3) == 4 && sizeof(EncodeG42D) == 4);
static_assert(sizeof(EncodeJPEGBaseline) == 16 && sizeof(EncodeTIFFPackBits) == 4);

}  // namespace wire
}  // namespace quorix::xie

#endif  // QUORIX_INCLUDE_WIRE_XIE_TECHNIQUES_H
