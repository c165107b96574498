#include "server/xie/engine/runtime/analysis.h"

#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/definitions/element_table.h"
#include "server/xie/engine/memory.h"

namespace quorix::xie {
namespace {

using Analyzer = ElementRuntime (*)(ElementDefRec&);

bool MapsBitsToBytes(const ElementDefRec& point) {
  const InputRec &image = point.inputs[0], &table = point.inputs[1];
  return image.bandCount == 1 && image.formats[0].dataClass == DataClass::Bit && table.bandCount == 1 &&
         table.formats[0].height == 2 && point.outputFormats[0].dataClass == DataClass::Byte && !point.domain.phototag;
}

bool IsAntialiasScaling(const ElementDefRec& element) {
  return element.type == ElementType::Geometry &&
         element.techniqueAs<GeometryTechnique>() == GeometryTechnique::Antialias;
}

// The class of the data that a source would send through a chain; None when it cannot head one.
DataClass ChainedClass(const ElementDefRec& source) {
  const DecodeParams* coding = GetDecodeTechnique(source);
  if (!coding || source.consumers.size() != 1) return DataClass::None;
  if (coding->isBitonal()) return DataClass::RunLength;
  return source.type == ElementType::ImportPhotomap && coding->isUncompressed() ? DataClass::Bit : DataClass::None;
}

// Scaling a page of text down costs far less from its runs or bits than from a byte for each pixel.
void FoldBitonalChain(ElementDefRec& point, std::vector<Analyzer>& analyzers) {
  if (!MapsBitsToBytes(point) || point.consumers.size() != 1) return;
  ElementDefRec &source = *point.inputs[0].source, &geometry = *point.consumers[0].element;
  const DataClass chained = ChainedClass(source);
  if (chained == DataClass::None || !IsAntialiasScaling(geometry)) return;

  FormatRec& format = source.outputFormats[0];
  format.dataClass = chained;
  point.inputs[0].formats[0] = point.outputFormats[0] = geometry.inputs[0].formats[0] = format;
  analyzers[point.order] = AnalyzePointChained;
  analyzers[geometry.order] = AnalyzeGeometryChained;
}

void OptimizePhotoflo(PhotofloRec& flo, std::vector<Analyzer>& analyzers) {
  for (ElementDefRec* element : flo.elementList) {
    if (element->type == ElementType::Point) FoldBitonalChain(*element, analyzers);
  }
}

// A line must fit one block. This comes before the element sizes anything by its width.
void CheckLineSizes(ElementDefRec& element) {
  if (!OutputIsRead(element)) return;
  for (const FormatRec& band : element.outputBands()) {
    if (band.isCanonic() || band.dataClass == DataClass::RunLength) CheckBlockSize(band.pitchBytes());
  }
}

}  // namespace

bool AnalyzePhotoflo(PhotofloRec& flo) {
  std::vector<Analyzer> analyzers;
  for (const ElementDefRec* element : flo.elementList) analyzers.push_back(KindOf(element->type).analyze);
  OptimizePhotoflo(flo, analyzers);
  for (ElementDefRec* element : flo.elementList) {
    const auto analyze = [&] {
      CheckLineSizes(*element);
      element->runtime = analyzers[element->order](*element);
    };
    if (!flo.attempt(*element, analyze)) return false;
  }
  return true;
}

}  // namespace quorix::xie
