// The preparation of the nine export elements, and the storing of a run's results in their resources.

#include <algorithm>
#include <utility>

#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/definitions/preparation.h"
#include "server/xie/engine/drawables.h"

namespace quorix::xie {
namespace {

void CheckNotify(const ElementDefRec& definition) {
  if (!IsBetween(ExportNotify{definition.notify}, ExportNotify::Disable, ExportNotify::NewData)) {
    throw ValueError(definition.notify);
  }
}

// The error names the source, with the type of the export.
void RequireSourceClass(const ElementDefRec& definition, DataClass dataClass) {
  if (definition.inputs[0].formats[0].dataClass == dataClass) return;
  throw FloError{.code = FloErrorCode::Source, .phototag = definition.sources[0]};
}

// Whether the source is an import whose data already have the coding asked for.
bool EncodeMatchesDecode(const ElementDefRec& definition) {
  const ElementDefRec& source = *definition.inputs[0].source;
  const DecodeParams* decode = GetDecodeTechnique(source);
  return decode && *decode == definition.technique<EncodeParams>() &&
         std::ranges::none_of(source.inputs[0].bands(), &FormatRec::isCanonic);
}

void PrepEncoding(ElementDefRec& definition, PhotoExportParams& params) {
  if (!PrepTechEncode(definition, definition.technique<EncodeParams>())) throw definition.techniqueError();
  params.passThrough = EncodeMatchesDecode(definition);
  if (!params.passThrough) return;
  InputRec& input = definition.inputs[0];
  input.bandCount = input.source->inputs[0].bandCount;
  input.formats = input.source->inputs[0].formats;
}

void CheckMerge(const ElementDefRec& definition, const LUTRec& lut) {
  const auto& start = definition.raw<wire::ExportLUT>().start;
  RequireMatch(definition.bandCount <= lut.stored.bandCount);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec &from = definition.outputFormats[band], &into = lut.stored.formats[band];
    RequireMatch(from.levels == into.levels && uint64_t{start[band]} + from.height <= into.height);
  }
}

// Other photoflos may be reading the table's strips, so the merge goes into copies.
StoredBands MergedTable(const ElementDefRec& definition, const LUTRec& lut) {
  CheckMerge(definition, lut);
  StoredBands merged = lut.stored;
  for (size_t band = 0; band < definition.bandCount; ++band) {
    StripRec& table = merged.strips[band].front();
    table = CopyToStrip(table.data);
    const size_t offset =
        size_t{definition.raw<wire::ExportLUT>().start[band]} * EntrySize(merged.formats[band].levels);
    std::ranges::copy(definition.heldStrips[band].front().data, table.data.subspan(offset).begin());
  }
  return merged;
}

StoredBands TransferStrips(ElementDefRec& definition) {
  return {definition.bandCount, definition.outputFormats, std::move(definition.heldStrips)};
}

// Null when preparation did not get as far as the resource.
template <class Resource>
std::shared_ptr<Resource> TakeHeld(ElementDefRec& definition) {
  const std::any held = std::exchange(definition.privateParams, {});
  return held.has_value() ? std::any_cast<std::shared_ptr<Resource>>(held) : nullptr;
}

}  // namespace

void PrepExportClientHistogram(ElementDefRec& definition) {
  CheckNotify(definition);
  CheckDomain(definition);
  RequireMatch(definition.bandCount == 1 && definition.outputFormats[0].isConstrained());
  definition.outputFormats[0].dataClass = DataClass::Stream;
  definition.unitSize = {sizeof(wire::HistogramEntry)};
}

void PrepExportClientLUT(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ExportClientLUT>();
  CheckNotify(definition);
  if (!IsValid(raw.bandOrder)) throw ValueError(static_cast<uint8_t>(raw.bandOrder));
  RequireSourceClass(definition, DataClass::LUT);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec& table = definition.inputs[0].formats[band];
    RequireMatch(uint64_t{raw.start[band]} + raw.length[band] <= table.height);
    const size_t outputBand = definition.bandCount == 1 ? 0 : OrderedBand(band, raw.bandOrder);
    definition.outputFormats[outputBand] = table;
    definition.unitSize[outputBand] = EntrySize(table.levels);
  }
}

void PrepExportClientPhoto(ElementDefRec& definition) {
  CheckNotify(definition);
  RequireMatch(AreConstrained(definition.inputs[0].bands()));
  PrepEncoding(definition, definition.privateParams.emplace<PhotoExportParams>());
}

void PrepExportClientROI(ElementDefRec& definition) {
  CheckNotify(definition);
  RequireSourceClass(definition, DataClass::ROI);
  definition.unitSize = {sizeof(wire::Rectangle)};
}

void PrepExportDrawable(ElementDefRec& definition) {
  const DrawableRec& drawable = LookupDrawableAndGC(definition).drawable;
  FormatRec& image = definition.outputFormats[0];
  RequireMatch(definition.bandCount == 1 && image.isConstrained() && image.depth == drawable.depth);
  SetImageLayout(image, drawable);
}

void PrepExportDrawablePlane(ElementDefRec& definition) {
  LookupDrawableAndGC(definition);
  RequireMatch(definition.bandCount == 1 && definition.outputFormats[0].dataClass == DataClass::Bit);
}

void PrepExportLUT(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ExportLUT>();
  const auto lut = LookupLUT(raw.lut);
  if (!lut) throw ResourceError(FloErrorCode::LUT, raw.lut);
  definition.privateParams = lut;
  for (const uint32_t start : raw.start) {
    if (!raw.merge && start != 0) throw ValueError(start);
  }
  RequireSourceClass(definition, DataClass::LUT);
  if (raw.merge) CheckMerge(definition, *lut);
}

void PrepExportPhotomap(ElementDefRec& definition) {
  const XID id = definition.raw<wire::ExportPhotomap>().photomap;
  auto& params = definition.params<PhotoExportParams>();
  params.photomap = LookupPhotomap(id);
  if (!params.photomap) throw ResourceError(FloErrorCode::Photomap, id);
  RequireMatch(AreCanonic(definition.inputs[0].bands()));
  if (definition.techniqueAs<Coding>() == Coding::ServerChoice) return ChooseDefaultPhotomapEncoding(definition);
  PrepEncoding(definition, params);
}

void PrepExportROI(ElementDefRec& definition) {
  const XID id = definition.raw<wire::ExportROI>().roi;
  const auto roi = LookupROI(id);
  if (!roi) throw ResourceError(FloErrorCode::ROI, id);
  definition.privateParams = roi;
  RequireSourceClass(definition, DataClass::ROI);
}

void DebriefExportLUT(ElementDefRec& definition, bool ok) {
  const auto lut = TakeHeld<LUTRec>(definition);
  if (!ok) return;
  lut->stored = definition.raw<wire::ExportLUT>().merge ? MergedTable(definition, *lut) : TransferStrips(definition);
}

void DebriefExportPhotomap(ElementDefRec& definition, bool ok) {
  auto& params = definition.params<PhotoExportParams>();
  const auto photomap = std::exchange(params.photomap, nullptr);
  if (!ok) return;
  const ElementDefRec& source = *definition.inputs[0].source;
  *photomap = {TransferStrips(definition), definition.technique<EncodeParams>(), source.bandCount,
               source.outputFormats};
}

void DebriefExportROI(ElementDefRec& definition, bool ok) {
  const auto roi = TakeHeld<ROIRec>(definition);
  if (ok) roi->stored = TransferStrips(definition);
}

}  // namespace quorix::xie
