// ImportClientPhoto and ImportPhotomap: the choice of decoder.

#include "server/xie/codecs/photo/photo_codecs.h"
#include "server/xie/engine/events.h"

namespace quorix::xie {
namespace {

// The consumers take the coded data as they come in, so there is nothing to decode.
ElementRuntime MakePassThroughImport(ElementDefRec& definition) {
  auto element = std::make_unique<ElementRuntimeRec>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) element->output(band).disable();
  return element;
}

}  // namespace

ElementRuntime AnalyzeImportPhoto(ElementDefRec& definition) {
  if (!OutputIsRead(definition)) return MakePassThroughImport(definition);
  const auto& coding = definition.technique<DecodeParams>();
  if (coding.isUncompressed()) return AnalyzeImportUncompressed(definition);
  return coding.isBitonal() ? AnalyzeImportFax(definition) : AnalyzeImportJPEG(definition);
}

void AbortDecoding(const ElementDefRec& definition, const OutputBand& band) {
  if (definition.notify) {
    const wire::DecodeNotify event{.technique = static_cast<uint16_t>(definition.technique<DecodeParams>().technique),
                                   .aborted = true,
                                   .width = band.format().width,
                                   .height = static_cast<uint32_t>(band.currentLine())};
    SendFloEvent(definition, event, band.number());
  }
  throw ValueError(band.format().height);
}

}  // namespace quorix::xie
