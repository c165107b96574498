#include "server/xie/engine/definitions/coding_params.h"

namespace quorix::xie {
namespace {

// The records name alike what they have in common, so one routine takes whatever a record has.
template <class Record>
Record TakeFields(ByteReader& params, DecodeParams& coding) {
  const Record record = params.read<Record>().value();
  if constexpr (requires { record.fillOrder; }) {
    coding.fillOrder = record.fillOrder;
    coding.pixelOrder = record.pixelOrder;
    coding.pixelStride = {record.pixelStride};
    coding.scanlinePad = {record.scanlinePad};
  }
  if constexpr (requires { record.leftPad; }) coding.leftPad = {record.leftPad};
  if constexpr (requires { record.interleave; }) {
    coding.interleave = record.interleave;
    coding.bandOrder = record.bandOrder;
  }
  if constexpr (requires { record.upsample; }) coding.upsample = record.upsample;
  if constexpr (requires { record.encodedOrder; }) coding.encodedOrder = record.encodedOrder;
  if constexpr (requires { record.normal; }) coding.normal = record.normal;
  if constexpr (requires { record.radiometric; }) coding.radiometric = record.radiometric;
  return record;
}

bool TakeTable(ByteReader& params, size_t length, std::vector<uint8_t>& table) {
  const auto bytes = params.bytes(length);
  if (!bytes || length % 4 != 0) return false;
  table.assign(bytes->begin(), bytes->end());
  return true;
}

bool TakeJPEG(ByteReader& params, EncodeParams& coding) {
  const auto record = TakeFields<wire::EncodeJPEGBaseline>(params, coding);
  coding.upsample = coding.interleave == Interleave::BandByPixel;
  coding.horizontalSamples = record.horizontalSamples;
  coding.verticalSamples = record.verticalSamples;
  return TakeTable(params, record.qTableLength, coding.qTable) &&
         TakeTable(params, record.acTableLength, coding.acTable) &&
         TakeTable(params, record.dcTableLength, coding.dcTable);
}

}  // namespace

DecodeParams CopyTechDecode(Coding technique, ByteReader& params) {
  DecodeParams coding{.technique = technique};
  switch (technique) {
    case Coding::UncompressedSingle:
      TakeFields<wire::DecodeUncompressedSingle>(params, coding);
      break;
    case Coding::UncompressedTriple:
      TakeFields<wire::DecodeUncompressedTriple>(params, coding);
      break;
    case Coding::JPEGBaseline:
      TakeFields<wire::DecodeJPEGBaseline>(params, coding);
      break;
    case Coding::TIFFPackBits:
      TakeFields<wire::DecodeTIFFPackBits>(params, coding);
      break;
    default:
      TakeFields<wire::DecodeFax>(params, coding);
  }
  return coding;
}

std::optional<EncodeParams> CopyTechEncode(Coding technique, ByteReader& params) {
  EncodeParams coding{{.technique = technique}};
  switch (technique) {
    case Coding::UncompressedSingle:
      TakeFields<wire::EncodeUncompressedSingle>(params, coding);
      break;
    case Coding::UncompressedTriple:
      TakeFields<wire::EncodeUncompressedTriple>(params, coding);
      break;
    case Coding::G31D:
    case Coding::G32D:
      coding.alignEOL = TakeFields<wire::EncodeG3>(params, coding).alignEOL;
      coding.kFactor = static_cast<uint16_t>(params.read<uint32_t>().value_or(0));
      break;
    case Coding::JPEGBaseline:
      if (!TakeJPEG(params, coding)) return std::nullopt;
      break;
    case Coding::TIFFPackBits:
      TakeFields<wire::EncodeTIFFPackBits>(params, coding);
      break;
    default:
      TakeFields<wire::EncodeG42D>(params, coding);
  }
  return coding;
}

}  // namespace quorix::xie
