/*
 * Turns a technique choice and the parameter bytes behind it into a technique number and a
 * std::any of parsed parameters. CopyTechnique finds the row in the constant table, cuts the
 * parameters off the reader as a bounded section, checks the length rule and only then runs the
 * row's copy function. An empty std::any means refusal, which CopyTechnique turns into a
 * TechniqueError. The color conversions call CopyTechnique again for the white adjustment and
 * gamut choices nested in their own parameters.
 */
#include "server/xie/engine/definitions/techniques.h"

#include <variant>

#include "server/xie/engine/definitions/coding_params.h"
#include "server/xie/engine/definitions/element_params.h"
#include "server/xie/engine/flo_error.h"

namespace quorix::xie {
namespace {

constexpr uint8_t kDefaultThresholdOrder = 4;
constexpr uint8_t kFavorUp = 2;

// Gives a monostate because an empty std::any would count as a refusal.
std::any CopyNothing(ByteReader&, bool) { return std::monostate{}; }

template <class Record>
std::any CopyRecord(ByteReader& params, bool) {
  const auto record = params.read<Record>();
  return record ? std::any(*record) : std::any();
}

// Gives a zero record when number 0 chose the technique, whatever parameters came with it, and
// when there is nothing to read, as for CONSTANT with length 0.
template <class Record>
std::any CopyOrZero(ByteReader& params, bool isDefault) {
  return isDefault ? Record{} : params.read<Record>().value_or(Record{});
}

std::any CopyTechDitherOrdered(ByteReader& params, bool) {
  return params.read<wire::OrderedDither>().value_or(wire::OrderedDither{kDefaultThresholdOrder});
}

std::any CopyTechNearestNeighbor(ByteReader& params, bool isDefault) {
  // The length rule lets 0 or 1 units through, so parameters sent along with number 0 have to be
  // refused here.
  if (isDefault && params.remaining()) return {};
  return params.read<wire::NearestNeighbor>().value_or(wire::NearestNeighbor{kFavorUp});
}

std::any CopyTechGaussianGeometry(ByteReader& params, bool) {
  const auto record = params.read<wire::GaussianGeometry>().value();
  if (record.radius == 0 || record.sigma.value() == 0 || record.normalize.value() <= 0) return {};
  return record;
}

template <size_t Count>
std::array<double, Count> Values(const std::array<wire::Float, Count>& floats) {
  std::array<double, Count> values;
  std::ranges::transform(floats, values.begin(), &wire::Float::value);
  return values;
}

// The white adjustment's parameters are the next bytes of the same reader, so the caller must
// already have read everything that precedes them.
void Take(const wire::CIEMatrix& record, ByteReader& nested, ColorSpaceParams& space) {
  space.matrix = Values(record.matrix);
  const auto adjust = CopyTechnique(TechniqueGroup::WhiteAdjust, record.whiteAdjust, nested);
  space.whiteAdjust = WhiteAdjustTechnique{adjust.number};
  // The cast gives null for NONE, whose parameters are a monostate, and the illuminant then keeps
  // its initial value.
  if (const auto* shift = std::any_cast<wire::CIELabShift>(&adjust.params))
    space.illuminant = Values(shift->illuminant);
}

void Take(const wire::YCbCr& record, ByteReader&, ColorSpaceParams& space) {
  space.levels = record.levels;
  space.luma = Values(record.luma);
  space.bias = Values(record.bias);
}

void Take(const wire::YCC& record, ByteReader&, ColorSpaceParams& space) {
  space.levels = record.levels;
  space.luma = Values(record.luma);
  space.scale = record.scale;
}

template <class Record>
std::any CopyFromRGB(ByteReader& params, bool) {
  ColorSpaceParams space;
  Take(params.read<Record>().value(), params, space);
  return space;
}

template <class Record>
std::any CopyToRGB(ByteReader& params, bool) {
  const auto record = params.read<Record>().value();
  const auto gamut = params.read<wire::TechniqueChoice>().value();
  ColorSpaceParams space;
  // The reads follow the order of the bytes: record, gamut choice, white adjustment parameters,
  // gamut parameters. Swapping the two nested copies would give each the other's bytes.
  Take(record, params, space);
  space.gamut = GamutTechnique{CopyTechnique(TechniqueGroup::Gamut, gamut, params).number};
  return space;
}

template <Coding technique>
std::any CopyDecode(ByteReader& params, bool) {
  return CopyTechDecode(technique, params);
}

template <Coding technique>
std::any CopyEncode(ByteReader& params, bool) {
  // Unwrapped so that a refusal becomes an empty std::any, not one that holds an empty result.
  auto copied = CopyTechEncode(technique, params);
  return copied ? std::any(std::move(*copied)) : std::any();
}

using enum TechniqueGroup;
using enum ParamRule;
constexpr bool kDefault = true;

// A group has at most one default row. The lengths in ConvertToRGB are one unit above those in
// ConvertFromRGB, for the gamut choice: 10 against 9 for YCbCr. The Minimum rows of the
// conversions leave room for nested parameters: CIELAB in ConvertFromRGB with a CIELAB-SHIFT
// inside takes 10 + 3 = 13 units.
constexpr TechniqueRec kTechniques[] = {
    {ColorAlloc, 2, "ALLOC-ALL", 1, Exact, CopyOrZero<wire::AllocAll>, kDefault},
    {Constrain, 2, "CLIP-SCALE", 12, Optional, CopyRecord<wire::ClipScale>},
    {Constrain, 4, "HARD-CLIP", 0, Optional, CopyNothing},
    {ConvertFromRGB, 2, "CIELAB", 10, Minimum, CopyFromRGB<wire::CIEMatrix>},
    {ConvertFromRGB, 4, "CIEXYZ", 10, Minimum, CopyFromRGB<wire::CIEMatrix>},
    {ConvertFromRGB, 6, "YCbCr", 9, Exact, CopyFromRGB<wire::YCbCr>},
    {ConvertFromRGB, 8, "YCC", 7, Exact, CopyFromRGB<wire::YCC>},
    {ConvertToRGB, 2, "CIELAB", 11, Minimum, CopyToRGB<wire::CIEMatrix>},
    {ConvertToRGB, 4, "CIEXYZ", 11, Minimum, CopyToRGB<wire::CIEMatrix>},
    {ConvertToRGB, 6, "YCbCr", 10, Exact, CopyToRGB<wire::YCbCr>},
    {ConvertToRGB, 8, "YCC", 8, Exact, CopyToRGB<wire::YCC>},
    {Convolve, 2, "CONSTANT", 3, Optional, CopyOrZero<wire::ConvolveConstant>, kDefault},
    {Decode, 2, "UNCOMPRESSED-SINGLE", 2, Exact, CopyDecode<Coding::UncompressedSingle>},
    {Decode, 3, "UNCOMPRESSED-TRIPLE", 4, Exact, CopyDecode<Coding::UncompressedTriple>},
    {Decode, 4, "CCITT-G31D", 1, Exact, CopyDecode<Coding::G31D>},
    {Decode, 6, "CCITT-G32D", 1, Exact, CopyDecode<Coding::G32D>},
    {Decode, 8, "CCITT-G42D", 1, Exact, CopyDecode<Coding::G42D>},
    {Decode, 10, "JPEG-BASELINE", 1, Minimum, CopyDecode<Coding::JPEGBaseline>},
    {Decode, 14, "TIFF-2", 1, Exact, CopyDecode<Coding::TIFF2>},
    {Decode, 16, "TIFF-PACKBITS", 1, Exact, CopyDecode<Coding::TIFFPackBits>},
    {Dither, 2, "ERROR-DIFFUSION", 1, Optional, CopyNothing},
    {Dither, 4, "ORDERED", 1, Optional, CopyTechDitherOrdered, kDefault},
    {Encode, 2, "UNCOMPRESSED-SINGLE", 1, Exact, CopyEncode<Coding::UncompressedSingle>},
    {Encode, 3, "UNCOMPRESSED-TRIPLE", 3, Exact, CopyEncode<Coding::UncompressedTriple>},
    {Encode, 4, "CCITT-G31D", 1, Exact, CopyEncode<Coding::G31D>},
    {Encode, 6, "CCITT-G32D", 2, Exact, CopyEncode<Coding::G32D>},
    {Encode, 8, "CCITT-G42D", 1, Exact, CopyEncode<Coding::G42D>},
    {Encode, 10, "JPEG-BASELINE", 4, Minimum, CopyEncode<Coding::JPEGBaseline>},
    {Encode, 14, "TIFF-2", 1, Exact, CopyEncode<Coding::TIFF2>},
    {Encode, 16, "TIFF-PACKBITS", 1, Exact, CopyEncode<Coding::TIFFPackBits>},
    {Gamut, 1, "NONE", 0, Optional, CopyNothing, kDefault},
    {Gamut, 2, "CLIP-RGB", 0, Optional, CopyNothing},
    {Geometry, 2, "ANTIALIAS", 0, Optional, CopyNothing},
    {Geometry, 8, "BILINEAR-INTERPOLATION", 0, Optional, CopyNothing},
    {Geometry, 10, "GAUSSIAN", 3, Exact, CopyTechGaussianGeometry},
    {Geometry, 12, "NEAREST-NEIGHBOR", 1, Optional, CopyTechNearestNeighbor, kDefault},
    {Histogram, 2, "FLAT", 0, Optional, CopyNothing},
    {Histogram, 4, "GAUSSIAN", 2, Exact, CopyRecord<wire::GaussianHistogram>},
    {Histogram, 6, "HYPERBOLIC", 2, Exact, CopyRecord<wire::HyperbolicHistogram>},
    {WhiteAdjust, 1, "NONE", 0, Optional, CopyNothing, kDefault},
    {WhiteAdjust, 2, "CIELAB-SHIFT", 3, Exact, CopyRecord<wire::CIELabShift>},
};

// Number 0 asks for the group's default: in Geometry it finds row 12, in Histogram it finds
// nothing.
const TechniqueRec* FindTechnique(TechniqueGroup group, uint16_t number) {
  for (const TechniqueRec& technique : kTechniques) {
    if (technique.group == group && (number ? technique.number == number : technique.isDefault)) return &technique;
  }
  return nullptr;
}

// Optional means all or nothing: CONSTANT takes 0 or 3 units, but not 2.
bool ObeysLengthRule(const TechniqueRec& technique, wire::TechniqueChoice choice) {
  if (choice.length == 0 && technique.rule == Optional) return true;
  return technique.rule == Minimum ? choice.length >= technique.length : choice.length == technique.length;
}

}  // namespace

std::span<const TechniqueRec> AllTechniques() { return kTechniques; }

CopiedTechnique CopyTechnique(TechniqueGroup group, wire::TechniqueChoice choice, ByteReader& reader) {
  const TechniqueRec* technique = FindTechnique(group, choice.number);
  // Lengths count 4-byte units, so a length of 3 gives the copy function a section of 12 bytes.
  auto section = reader.section(size_t{choice.length} * 4);
  std::any params;
  if (technique && section && ObeysLengthRule(*technique, choice)) params = technique->copy(*section, !choice.number);
  // An unknown number, a missing section, a wrong length and a refusal by the copy function all
  // arrive here with params empty, so past this line technique is not null. The error carries the
  // choice as sent, the result the number of the row found.
  if (!params.has_value()) throw TechniqueError(group, choice);
  return {technique->number, std::move(params)};
}

}  // namespace quorix::xie
