// How the image data of a photo import or export are coded. One record serves all eight techniques of each group;
// the fields that a technique lacks keep their defaults, so two codings are the same when their records are equal.

#ifndef QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_CODING_H
#define QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_CODING_H

#include <vector>

#include "include/basics.h"
#include "include/wire/xie_techniques.h"

namespace quorix::xie {

struct ElementDefRec;

// The technique() of ImportClientPhoto and, once prepared, of ImportPhotomap.
struct DecodeParams {
  Coding technique{};

  // The uncompressed techniques. The arrays count streams in the order in which they are sent.
  Orientation fillOrder = Orientation::LSFirst, pixelOrder = Orientation::LSFirst;
  PerBand<uint8_t> pixelStride{}, leftPad{}, scanlinePad{};

  // UNCOMPRESSED-TRIPLE and JPEG-BASELINE; checked only for an image of three bands.
  Orientation bandOrder = Orientation::LSFirst;
  Interleave interleave = Interleave::BandByPlane;
  bool upsample = false;

  // The fax techniques and TIFF-PACKBITS, which preparation allows only for one band of two levels.
  Orientation encodedOrder = Orientation::LSFirst;
  bool normal = true;
  bool radiometric = false;

  bool isUncompressed() const {
    return technique == Coding::UncompressedSingle || technique == Coding::UncompressedTriple;
  }
  bool isBitonal() const { return !isUncompressed() && technique != Coding::JPEGBaseline; }
  bool operator==(const DecodeParams&) const = default;
};

// The technique() of ExportClientPhoto and ExportPhotomap. Its base is the coding under which the result reads back;
// a photomap of JPEG planes is stored as LSFirst, since stream i holds band i whatever the order asked for.
struct EncodeParams : DecodeParams {
  bool alignEOL = false;
  uint16_t kFactor = 0;  // Never 0 for CCITT-G32D.
  PerBand<uint8_t> horizontalSamples{}, verticalSamples{};
  std::vector<uint8_t> qTable, acTable, dcTable;
};

// Null unless the element is a photo import.
const DecodeParams* GetDecodeTechnique(const ElementDefRec& definition);

// Check a technique against the element's bands and complete its formats; false when it does not fit them.
// Decoding starts from the sizes and levels of the input, and encoding from a copy of the input in the output.
[[nodiscard]] bool PrepTechDecode(ElementDefRec& definition, const DecodeParams& params);
[[nodiscard]] bool PrepTechEncode(ElementDefRec& definition, const EncodeParams& params);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_CODING_H
