// The 37 photoflo elements of the image extension, as they stand in an element list. Each record is the fixed
// part of its element; what follows it on the wire is noted beside the length field that counts it.

#ifndef QUORIX_INCLUDE_WIRE_XIE_ELEMENTS_H
#define QUORIX_INCLUDE_WIRE_XIE_ELEMENTS_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorix::xie {

using Phototag = uint16_t;

template <class T>
using PerBand = std::array<T, 3>;

// The values are the wire's and come from position, from None = 0 to ExportROI = 37. A name
// inserted or moved shifts those after it.
enum class ElementType : uint16_t {
  None,
  ImportClientLUT,
  ImportClientPhoto,
  ImportClientROI,
  ImportDrawable,
  ImportDrawablePlane,
  ImportLUT,
  ImportPhotomap,
  ImportROI,
  Arithmetic,
  BandCombine,
  BandExtract,
  BandSelect,
  Blend,
  Compare,
  Constrain,
  ConvertFromIndex,
  ConvertFromRGB,
  ConvertToIndex,
  ConvertToRGB,
  Convolve,
  Dither,
  Geometry,
  Logical,
  MatchHistogram,
  Math,
  PasteUp,
  Point,
  Unconstrain,
  ExportClientHistogram,
  ExportClientLUT,
  ExportClientPhoto,
  ExportClientROI,
  ExportDrawable,
  ExportDrawablePlane,
  ExportLUT,
  ExportPhotomap,
  ExportROI,
};

// These enums start at 1, so a zero byte from the wire names nothing. With a fixed underlying type
// the enum can hold it, or any other byte, all the same, so a value has to be checked against its
// range before it is relied on.
enum class BandClass : uint8_t { Single = 1, Triple };
enum class Orientation : uint8_t { LSFirst = 1, MSFirst };
enum class Interleave : uint8_t { BandByPixel = 1, BandByPlane };
enum class ExportNotify : uint8_t { Disable = 1, FirstData, NewData };
enum class ArithmeticOp : uint8_t { Add = 1, Sub, SubRev, Mul, Div, DivRev, Min, Max, Gamma };
enum class CompareOp : uint8_t { LT = 1, LE, EQ, NE, GT, GE };
enum class MathOp : uint8_t { Exp = 1, Ln, Log2, Log10, Square, Sqrt };

// Every exponent field has its implicit leading 1: there are no denormals, infinities or NaN, and only the pattern
// of all zero bits is zero.
constexpr double ConvertIEEEFloat(uint32_t bits) {
  // Without this test zero would become 2^-127: the exponent field 0 turns to 896, and the leading
  // 1 is implied.
  if (bits == 0) return 0.0;
  const uint64_t sign = bits >> 31;
  // Rebiased from single to double precision: field 127 becomes 1023. The highest, 255, becomes
  // 1151 and so an ordinary 2^128, where IEEE single precision would have infinity or NaN.
  const uint64_t exponent = (bits >> 23 & 0xFF) + (1023 - 127);
  const uint64_t fraction = bits & 0x7FFFFF;
  // Double keeps 52 bits of fraction where single has 23, hence the shift by 29. For 0x3FC00000
  // the exponent is 1023 and the fraction 0x400000, which lands on bit 51 and gives 1.5.
  // 0x80000000 gives -2^-127, not a negative zero.
  return std::bit_cast<double>(sign << 63 | exponent << 52 | fraction << 29);
}

namespace wire {

struct Float {
  // Held as an integer, so a change of byte order works on it as on any 32-bit field; value()
  // reads it correctly once the bytes are in the host's order.
  uint32_t bits;
  constexpr double value() const { return ConvertIEEEFloat(bits); }
};

// Bytes have an alignment of 1, so a Pad stays exactly where it is put, with no gap before it.
template <size_t Count>
using Pad = std::array<uint8_t, Count>;

struct ElementHeader {
  ElementType type;
  uint16_t length;  // In 4-byte units, this header included.
};

// Names a technique, whose parameters follow the record that holds it.
struct TechniqueChoice {
  uint16_t number;
  uint16_t length;  // In 4-byte units.
};

struct ImportClientLUT {
  ElementHeader header;
  BandClass bandClass;
  Orientation bandOrder;
  Pad<2> pad;
  PerBand<uint32_t> length, levels;
};

struct ImportClientPhoto {
  ElementHeader header;
  uint8_t notify;
  BandClass bandClass;
  Pad<2> pad;
  PerBand<uint32_t> width, height, levels;
  // Its parameters begin right after the 48 bytes of the record. With 3 units of them the header's
  // `length` is 12 + 3 = 15.
  TechniqueChoice technique;
};

struct ImportClientROI {
  ElementHeader header;
  uint32_t rectangles;
};

struct DrawableArea {
  uint32_t drawable;
  int16_t srcX, srcY;
  uint16_t width, height;
  uint32_t fill;
};

struct ImportDrawable {
  ElementHeader header;
  DrawableArea area;
  uint8_t notify;
  Pad<3> pad;
};

struct ImportDrawablePlane {
  ElementHeader header;
  DrawableArea area;
  uint32_t bitPlane;
  uint8_t notify;
  Pad<3> pad;
};

struct ImportLUT {
  ElementHeader header;
  uint32_t lut;
};

struct ImportPhotomap {
  ElementHeader header;
  uint32_t photomap;
  uint8_t notify;
  Pad<3> pad;
};

struct ImportROI {
  ElementHeader header;
  uint32_t roi;
};

struct Arithmetic {
  ElementHeader header;
  Phototag src, src2;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  ArithmeticOp op;
  uint8_t bandMask;
  // Per-band operands that stand in for `src2` when that phototag is 0.
  PerBand<Float> constant;
};

struct BandCombine {
  ElementHeader header;
  PerBand<Phototag> sources;
  Pad<2> pad;
};

struct BandExtract {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  uint32_t levels;
  Float bias;
  PerBand<Float> coefficients;
};

struct BandSelect {
  ElementHeader header;
  Phototag src;
  uint8_t bandNumber;
  Pad<1> pad;
};

struct Blend {
  ElementHeader header;
  Phototag src, src2, alpha;
  Pad<2> pad1;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  uint8_t bandMask;
  Pad<1> pad2;
  PerBand<Float> constant;
  Float alphaConstant;
};

struct Compare {
  ElementHeader header;
  Phototag src, src2;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  CompareOp op;
  uint8_t combine;
  PerBand<Float> constant;
  // Comes after the constants, unlike in Arithmetic and Logical, as `combine` takes the byte
  // before them. Three bytes of padding then round the record to 36.
  uint8_t bandMask;
  Pad<3> pad;
};

struct Constrain {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  PerBand<uint32_t> levels;
  TechniqueChoice technique;
};

struct ConvertFromIndex {
  ElementHeader header;
  Phototag src;
  BandClass bandClass;
  uint8_t precision;
  uint32_t colormap;
};

// ConvertFromRGB and ConvertToRGB.
struct ConvertRGB {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  TechniqueChoice technique;
};

struct ConvertToIndex {
  ElementHeader header;
  Phototag src;
  uint8_t notify;
  Pad<1> pad;
  uint32_t colormap, colorList;
  TechniqueChoice technique;
};

struct Convolve {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  uint8_t bandMask;
  uint8_t kernelSize;  // Its square of floats comes before the technique's parameters.
  // The kernel stands between the record and these parameters. With `kernelSize` 3 it has 9
  // floats, 36 bytes, so the parameters begin 24 + 36 = 60 bytes from the start of the element.
  TechniqueChoice technique;
};

struct Dither {
  ElementHeader header;
  Phototag src;
  uint8_t bandMask;
  Pad<1> pad;
  PerBand<uint32_t> levels;
  TechniqueChoice technique;
};

struct Geometry {
  ElementHeader header;
  Phototag src;
  uint8_t bandMask;
  Pad<1> pad;
  uint32_t width, height;
  Float a, b, c, d, tx, ty;
  PerBand<Float> constant;
  TechniqueChoice technique;
};

struct Logical {
  ElementHeader header;
  Phototag src, src2;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  uint8_t op;  // A graphics function of the core protocol.
  uint8_t bandMask;
  PerBand<Float> constant;
};

struct MatchHistogram {
  ElementHeader header;
  Phototag src;
  Pad<2> pad1;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  // TechniqueChoice needs an alignment of only 2, so without this pad it would slide from byte 20
  // to byte 18. The size would still round up to 24 and pass the assertion below.
  Pad<2> pad2;
  TechniqueChoice technique;
};

struct Math {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  MathOp op;
  uint8_t bandMask;
};

struct Tile {
  Phototag src;
  Pad<2> pad;
  int32_t dstX, dstY;
};

// The record is 7 units and a Tile 3, so an element with 2 tiles has a `length` of 13.
struct PasteUp {
  ElementHeader header;
  uint16_t tileCount;  // That many Tile records follow.
  Pad<2> pad;
  uint32_t width, height;
  PerBand<Float> constant;
};

struct Point {
  ElementHeader header;
  Phototag src, lut;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  uint8_t bandMask;
  Pad<1> pad;
};

struct Unconstrain {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
};

struct ExportClientHistogram {
  ElementHeader header;
  Phototag src;
  ExportNotify notify;
  Pad<1> pad1;
  int32_t domainOffsetX, domainOffsetY;
  Phototag domain;
  Pad<2> pad2;
};

struct ExportClientLUT {
  ElementHeader header;
  Phototag src;
  ExportNotify notify;
  Orientation bandOrder;
  PerBand<uint32_t> start, length;
};

struct ExportClientPhoto {
  ElementHeader header;
  Phototag src;
  ExportNotify notify;
  Pad<1> pad;
  TechniqueChoice technique;
};

struct ExportClientROI {
  ElementHeader header;
  Phototag src;
  ExportNotify notify;
  Pad<1> pad;
};

// ExportDrawable and ExportDrawablePlane.
struct ExportDrawable {
  ElementHeader header;
  Phototag src;
  int16_t dstX, dstY;
  // The 16-bit coordinates fit straight after `src`, at byte 6, so the padding falls here rather
  // than beside it: it puts `drawable` at byte 12.
  Pad<2> pad;
  uint32_t drawable, gc;
};

struct ExportLUT {
  ElementHeader header;
  Phototag src;
  uint8_t merge;
  Pad<1> pad;
  uint32_t lut;
  PerBand<uint32_t> start;
};

struct ExportPhotomap {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  uint32_t photomap;
  TechniqueChoice technique;
};

struct ExportROI {
  ElementHeader header;
  Phototag src;
  Pad<2> pad;
  uint32_t roi;
};

// The client data of the ROI elements and of ExportClientHistogram.
struct Rectangle {
  // The fields are 32-bit, 16 bytes in all: not interchangeable with the core protocol's
  // Rectangle, which has 16-bit ones and takes 8.
  int32_t x, y;
  uint32_t width, height;
};

struct HistogramEntry {
  uint32_t value, count;
};

// These check sizes, not the place of each field: two fields of equal width can be swapped and
// they still hold. The order within a record is kept by the declarations alone.
static_assert(sizeof(ImportClientLUT) == 32 && sizeof(ImportClientPhoto) == 48 && sizeof(ImportClientROI) == 8);
static_assert(sizeof(ImportDrawable) == 24 && sizeof(ImportDrawablePlane) == 28 && sizeof(ImportLUT) == 8);
static_assert(sizeof(ImportPhotomap) == 12 && sizeof(ImportROI) == 8 && sizeof(Arithmetic) == 32);
static_assert(sizeof(BandCombine) == 12 && sizeof(BandExtract) == 28 && sizeof(BandSelect) == 8);
static_assert(sizeof(Blend) == 40 && sizeof(Compare) == 36 && sizeof(Constrain) == 24);
static_assert(sizeof(ConvertFromIndex) == 12 && sizeof(ConvertRGB) == 12 && sizeof(ConvertToIndex) == 20);
static_assert(sizeof(Convolve) == 24 && sizeof(Dither) == 24 && sizeof(Geometry) == 56 && sizeof(Logical) == 32);
static_assert(sizeof(MatchHistogram) == 24 && sizeof(Math) == 20 && sizeof(PasteUp) == 28 && sizeof(Tile) == 12);
static_assert(sizeof(Point) == 20 && sizeof(Unconstrain) == 8 && sizeof(ExportClientHistogram) == 20);
static_assert(sizeof(ExportClientLUT) == 32 && sizeof(ExportClientPhoto) == 12 && sizeof(ExportClientROI) == 8);
static_assert(sizeof(ExportDrawable) == 20 && sizeof(ExportLUT) == 24 && sizeof(ExportPhotomap) == 16);
static_assert(sizeof(ExportROI) == 12 && sizeof(Rectangle) == 16 && sizeof(HistogramEntry) == 8);

}  // namespace wire
}  // namespace quorix::xie

#endif  // QUORIX_INCLUDE_WIRE_XIE_ELEMENTS_H
