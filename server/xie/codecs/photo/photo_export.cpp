// ExportClientPhoto and ExportPhotomap: the choice of encoder, and of an encoding where the client leaves that open.

#include "server/xie/codecs/photo/photo_codecs.h"

namespace quorix::xie {
namespace {

constexpr uint8_t kPreferTime = 2;
// BuildUncompressedDefault gives this same padding to each band.
constexpr uint8_t kCanonicScanlinePad = 4;

// Gathers coded data that the client sent in small pieces into standard strips, and passes larger pieces on.
class ReblockingExport : public ElementRuntimeRec {
 public:
  explicit ReblockingExport(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    // Opened in band order, so that index b of streams_ and output(b) stay the same band.
    for (size_t band = 0; band < definition.bandCount; ++band) streams_.push_back(&open(0, band));
  }

 private:
  void activate() override {
    for (size_t band = 0; band < streams_.size(); ++band) {
      InputBand& in = *streams_[band];
      while (in.available() > 0) output(band).passOn(in.takeStrip());
      // The loop above has drained what was there, so a final input has nothing left to pass on
      // and its output can end. Each band ends by itself, without waiting for the others.
      if (in.isFinal()) output(band).finish();
    }
  }

  std::vector<InputBand*> streams_;
};

ElementRuntime MakePassThroughExport(ElementDefRec& definition) {
  const InputRec& input = definition.inputs[0];
  // Reblocking is for coded streams that come straight from a client import; anything else
  // bypasses this element.
  if (input.formats[0].dataClass == DataClass::Stream && input.source->importsFromClient()) {
    return std::make_unique<ReblockingExport>(definition);
  }
  return MakeBypassElement(definition);
}

// The rows are stored as they are; this is the coding that describes them.
EncodeParams BuildUncompressedDefault(const InputRec& image) {
  EncodeParams params;
  // One band is described as a single plane, and more than one as a triple.
  params.technique = image.bandCount == 1 ? Coding::UncompressedSingle : Coding::UncompressedTriple;
  for (size_t band = 0; band < image.bandCount; ++band) {
    params.pixelStride[band] = image.formats[band].stride;
    params.scanlinePad[band] = kCanonicScanlinePad;
  }
  return params;
}

EncodeParams BuildPackBitsEncodeParams() { return {{.technique = Coding::TIFFPackBits}}; }

}  // namespace

ElementRuntime AnalyzeExportPhoto(ElementDefRec& definition) {
  // This has to come before the technique is looked at. A pass-through default also carries an
  // uncompressed technique, and would otherwise be sent to the uncompressed encoder.
  if (definition.params<PhotoExportParams>().passThrough) return MakePassThroughExport(definition);
  const auto& coding = definition.technique<EncodeParams>();
  if (coding.isUncompressed()) return AnalyzeExportUncompressed(definition);
  if (coding.isBitonal()) return AnalyzeExportFax(definition);
  // What is neither uncompressed nor bitonal goes to the JPEG encoder, whose demand for a depth of
  // 8 is enforced here for each band.
  for (const FormatRec& band : definition.inputs[0].bands()) {
    if (band.depth != 8) throw definition.techniqueError();
  }
  return AnalyzeExportJPEG(definition);
}

void ChooseDefaultPhotomapEncoding(ElementDefRec& definition) {
  auto& params = definition.params<PhotoExportParams>();
  if (params.preference > kPreferTime) throw definition.techniqueError();
  const InputRec& image = definition.inputs[0];
  const bool isBitonal = image.bandCount == 1 && image.formats[0].levels == 2;
  // A single band of 2 levels is compressed unless time is preferred: preference 1 gives PackBits,
  // preference 2 passes the rows through. An image of 256 levels is passed through with either.
  params.passThrough = !isBitonal || params.preference == kPreferTime;
  if (params.passThrough) {
    definition.techniqueParams = BuildUncompressedDefault(image);
  } else {
    definition.techniqueParams = BuildPackBitsEncodeParams();
    // PackBits output is a stream of bytes and no longer rows of pixels. The pass-through branch
    // leaves the output's format as it was.
    definition.outputFormats[0].dataClass = DataClass::Stream;
  }
}

}  // namespace quorix::xie
