#include "server/xie/engine/definitions/coding.h"

#include <algorithm>
#include <optional>

#include "server/xie/engine/definitions/preparation.h"
#include "server/xie/engine/flo_error.h"

namespace quorix::xie {
namespace {

constexpr uint8_t kLargestScanlinePad = 16;

bool HasBandLayout(const DecodeParams& coding) {
  return IsValid(coding.bandOrder) &&
         (coding.interleave == Interleave::BandByPixel || coding.interleave == Interleave::BandByPlane);
}

bool Fits(const DecodeParams& coding, std::span<const FormatRec> image) {
  if (coding.isBitonal()) return IsValid(coding.encodedOrder);
  if (image.size() == 3 && !HasBandLayout(coding)) return false;
  if (!coding.isUncompressed()) return true;
  return IsValid(coding.fillOrder) && IsValid(coding.pixelOrder) &&
         image.size() == (coding.technique == Coding::UncompressedSingle ? 1 : 3) &&
         (image.size() == 1 || std::ranges::all_of(image, [](const FormatRec& band) { return band.depth <= 16; }));
}

// Sets the stride and pitch of an uncompressed stream whose pixels hold `bits` bits.
bool LayOut(FormatRec& format, const DecodeParams& coding, size_t stream, size_t bits) {
  const uint8_t pad = coding.scanlinePad[stream];
  format.stride = coding.pixelStride[stream];
  format.pitch = RoundUp(uint64_t{format.width} * format.stride + coding.leftPad[stream], pad * 8);
  return format.stride >= bits && pad <= kLargestScanlinePad && (pad == 0 || std::has_single_bit(pad));
}

// Turns the formats of an image's bands into those of the streams that carry it, and gives their number.
std::optional<size_t> DescribeStreams(const DecodeParams& coding, std::span<FormatRec> bands) {
  // Deeper pixels would be cut to bits, so the image does not fit the coding, however it is set.
  if (coding.isBitonal()) RequireMatch(bands.size() == 1 && bands[0].levels == 2);
  if (!Fits(coding, bands)) return std::nullopt;
  const bool interleaved = bands.size() == 3 && coding.interleave == Interleave::BandByPixel;
  if (interleaved && coding.isUncompressed() && !HaveOneSize(bands)) return std::nullopt;
  const size_t count = interleaved ? 1 : bands.size();
  for (size_t stream = 0; stream < count; ++stream) {
    const size_t bits = interleaved ? bands[0].depth + bands[1].depth + bands[2].depth : bands[stream].depth;
    if (coding.isUncompressed() && !LayOut(bands[stream], coding, stream, bits)) return std::nullopt;
    bands[stream].dataClass = DataClass::Stream;
  }
  return count;
}

// Whether the first of three planes carries band 2.
bool HasPlanesReversed(const DecodeParams& coding) {
  return coding.interleave == Interleave::BandByPlane && coding.bandOrder == Orientation::MSFirst;
}

}  // namespace

const DecodeParams* GetDecodeTechnique(const ElementDefRec& definition) {
  return std::any_cast<DecodeParams>(&definition.techniqueParams);
}

bool PrepTechDecode(ElementDefRec& definition, const DecodeParams& params) {
  InputRec& input = definition.inputs[0];
  definition.bandCount = input.bandCount;
  definition.outputFormats = input.formats;
  // Uncompressed planes are described plane by plane. A JPEG import keeps each band's own format, and checks the frame
  // of the plane that fills the band against it.
  if (params.technique == Coding::UncompressedTriple && HasPlanesReversed(params)) {
    std::ranges::reverse(definition.outputBands());
  }
  const auto streams = DescribeStreams(params, std::span(input.formats).first(input.bandCount));
  input.bandCount = streams.value_or(0);
  return streams && SetOutputsFromLevels(definition);
}

bool PrepTechEncode(ElementDefRec& definition, const EncodeParams& params) {
  if (params.technique == Coding::G32D && params.kFactor == 0) return false;
  // A plane's format goes with its data.
  if (HasPlanesReversed(params)) std::ranges::reverse(definition.outputBands());
  const auto streams = DescribeStreams(params, definition.outputBands());
  definition.bandCount = streams.value_or(0);
  return streams.has_value();
}

}  // namespace quorix::xie
