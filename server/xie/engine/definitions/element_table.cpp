#include "server/xie/engine/definitions/element_table.h"

#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/definitions/preparation.h"
#include "server/xie/engine/definitions/techniques.h"

namespace quorix::xie {
namespace {

void RequireLength(bool holds) {
  if (!holds) throw ElementError(FloErrorCode::Length);
}

void AddSource(ParsedElement& parsed, Phototag source) {
  if (source == 0) throw ElementError(FloErrorCode::Source);
  parsed.sources.push_back(source);
}

void AddOptionalSource(ParsedElement& parsed, Phototag source) {
  if (source != 0) parsed.sources.push_back(source);
}

// Reads the fixed part. The records name their sources, domain and notify byte alike, so these follow from the type.
template <class Record>
Record TakeRecord(ByteReader& element, ParsedElement& parsed) {
  RequireLength(element.remaining() >= sizeof(Record));
  const Record record = *element.read<Record>();
  parsed.rawElement = record;
  if constexpr (requires { record.src; }) AddSource(parsed, record.src);
  if constexpr (requires { record.src2; }) AddOptionalSource(parsed, record.src2);
  if constexpr (requires { record.alpha; }) AddOptionalSource(parsed, record.alpha);
  if constexpr (std::is_same_v<Record, wire::Point>) AddSource(parsed, record.lut);
  if constexpr (requires { record.sources; }) {
    for (const Phototag source : record.sources) AddSource(parsed, source);
  }
  if constexpr (requires { record.domain; }) {
    parsed.domain = {record.domain, record.domainOffsetX, record.domainOffsetY};
    AddOptionalSource(parsed, record.domain);
  }
  if constexpr (requires { record.notify; }) parsed.notify = static_cast<uint8_t>(record.notify);
  return record;
}

void NoteTechnique(const ByteReader& element, ParsedElement& parsed, TechniqueGroup group,
                   wire::TechniqueChoice choice) {
  RequireLength(element.remaining() / 4 >= choice.length);
  parsed.techniqueGroup = group;
  parsed.techniqueChoice = choice;
  parsed.techniqueNumber = choice.number;
}

void TakeTechnique(ByteReader& element, ParsedElement& parsed) {
  CopiedTechnique technique = CopyTechnique(parsed.techniqueGroup, parsed.techniqueChoice, element);
  parsed.techniqueNumber = technique.number;
  parsed.techniqueParams = std::move(technique.params);
}

template <class Record>
void MakeExactly(ByteReader& element, ParsedElement& parsed) {
  RequireLength(element.remaining() == sizeof(Record));
  TakeRecord<Record>(element, parsed);
}

template <class Record>
void MakeAtLeast(ByteReader& element, ParsedElement& parsed) {
  TakeRecord<Record>(element, parsed);
}

template <class Record, TechniqueGroup group>
void MakeWithTechnique(ByteReader& element, ParsedElement& parsed) {
  const Record record = TakeRecord<Record>(element, parsed);
  NoteTechnique(element, parsed, group, record.technique);
  TakeTechnique(element, parsed);
}

void MakeConvolve(ByteReader& element, ParsedElement& parsed) {
  const auto record = TakeRecord<wire::Convolve>(element, parsed);
  const auto kernel = element.list<wire::Float>(record.kernelSize * record.kernelSize);
  RequireLength(kernel.has_value());
  NoteTechnique(element, parsed, TechniqueGroup::Convolve, record.technique);
  if (record.kernelSize % 2 == 0) throw ValueError(record.kernelSize);
  auto& params = parsed.privateParams.emplace<ConvolveParams>();
  for (const wire::Float weight : *kernel) params.kernel.push_back(static_cast<float>(weight.value()));
  TakeTechnique(element, parsed);
}

void MakePasteUp(ByteReader& element, ParsedElement& parsed) {
  const auto record = TakeRecord<wire::PasteUp>(element, parsed);
  if (record.tileCount == 0) throw ElementError(FloErrorCode::Source);
  auto tiles = element.list<wire::Tile>(record.tileCount);
  RequireLength(tiles.has_value());
  for (const wire::Tile& tile : *tiles) AddSource(parsed, tile.src);
  parsed.privateParams = PasteUpParams{std::move(*tiles)};
}

// The preference of a client that leaves the encoding to the server.
uint8_t CopyPhotomapEncodeParams(ByteReader& params, wire::TechniqueChoice choice) {
  if (choice.length > 1) throw TechniqueError(TechniqueGroup::Encode, choice);
  return choice.length == 1 ? params.read<wire::EncodeServerChoice>()->preference : 0;
}

void MakeExportPhotomap(ByteReader& element, ParsedElement& parsed) {
  const auto choice = TakeRecord<wire::ExportPhotomap>(element, parsed).technique;
  NoteTechnique(element, parsed, TechniqueGroup::Encode, choice);
  auto& params = parsed.privateParams.emplace<PhotoExportParams>();
  if (Coding{choice.number} != Coding::ServerChoice) return TakeTechnique(element, parsed);
  params.preference = CopyPhotomapEncodeParams(element, choice);
}

using Group = TechniqueGroup;

// By element type, from 1.
constexpr ElementKind ElementMakeTable[] = {
    {MakeExactly<wire::ImportClientLUT>, PrepImportClientLUT, AnalyzeImportClientLUT},
    {MakeWithTechnique<wire::ImportClientPhoto, Group::Decode>, PrepImportClientPhoto, AnalyzeImportPhoto},
    {MakeExactly<wire::ImportClientROI>, PrepImportClientROI, AnalyzeImportClientROI},
    {MakeExactly<wire::ImportDrawable>, PrepImportDrawable, AnalyzeImportDrawable},
    {MakeExactly<wire::ImportDrawablePlane>, PrepImportDrawablePlane, AnalyzeImportDrawablePlane},
    {MakeExactly<wire::ImportLUT>, PrepImportLUT, MakeBypassElement},
    {MakeExactly<wire::ImportPhotomap>, PrepImportPhotomap, AnalyzeImportPhoto},
    {MakeExactly<wire::ImportROI>, PrepImportROI, MakeBypassElement},
    {MakeExactly<wire::Arithmetic>, PrepArithmetic, AnalyzeArithmetic},
    {MakeExactly<wire::BandCombine>, PrepBandCombine, AnalyzeBandCombine},
    {MakeExactly<wire::BandExtract>, PrepBandExtract, AnalyzeBandExtract},
    {MakeExactly<wire::BandSelect>, PrepBandSelect, AnalyzeBandSelect},
    {MakeExactly<wire::Blend>, PrepBlend, AnalyzeBlend},
    {MakeExactly<wire::Compare>, PrepCompare, AnalyzeCompare},
    {MakeWithTechnique<wire::Constrain, Group::Constrain>, PrepConstrain, AnalyzeConstrain},
    {MakeAtLeast<wire::ConvertFromIndex>, PrepConvertFromIndex, AnalyzeConvertFromIndex},
    {MakeWithTechnique<wire::ConvertRGB, Group::ConvertFromRGB>, PrepConvertRGB, AnalyzeConvertFromRGB},
    {MakeWithTechnique<wire::ConvertToIndex, Group::ColorAlloc>, PrepConvertToIndex, AnalyzeConvertToIndex,
     DebriefConvertToIndex},
    {MakeWithTechnique<wire::ConvertRGB, Group::ConvertToRGB>, PrepConvertRGB, AnalyzeConvertToRGB},
    {MakeConvolve, PrepConvolve, AnalyzeConvolve},
    {MakeWithTechnique<wire::Dither, Group::Dither>, PrepDither, AnalyzeDither},
    {MakeWithTechnique<wire::Geometry, Group::Geometry>, PrepGeometry, AnalyzeGeometry},
    {MakeExactly<wire::Logical>, PrepLogical, AnalyzeLogical},
    {MakeWithTechnique<wire::MatchHistogram, Group::Histogram>, PrepMatchHistogram, AnalyzeMatchHistogram},
    {MakeExactly<wire::Math>, PrepMath, AnalyzeMath},
    {MakePasteUp, PrepPasteUp, AnalyzePasteUp},
    {MakeExactly<wire::Point>, PrepPoint, AnalyzePoint},
    {MakeExactly<wire::Unconstrain>, PrepUnconstrain, AnalyzeUnconstrain},
    {MakeExactly<wire::ExportClientHistogram>, PrepExportClientHistogram, AnalyzeExportClientHistogram},
    {MakeExactly<wire::ExportClientLUT>, PrepExportClientLUT, AnalyzeExportClientLUT},
    {MakeWithTechnique<wire::ExportClientPhoto, Group::Encode>, PrepExportClientPhoto, AnalyzeExportPhoto},
    {MakeAtLeast<wire::ExportClientROI>, PrepExportClientROI, AnalyzeExportClientROI},
    {MakeExactly<wire::ExportDrawable>, PrepExportDrawable, AnalyzeExportDrawable},
    {MakeExactly<wire::ExportDrawable>, PrepExportDrawablePlane, AnalyzeExportDrawablePlane},
    {MakeExactly<wire::ExportLUT>, PrepExportLUT, MakeBypassElement, DebriefExportLUT},
    {MakeExportPhotomap, PrepExportPhotomap, AnalyzeExportPhoto, DebriefExportPhotomap},
    {MakeExactly<wire::ExportROI>, PrepExportROI, MakeBypassElement, DebriefExportROI},
};
static_assert(std::size(ElementMakeTable) == static_cast<size_t>(ElementType::ExportROI));

}  // namespace

const ElementKind& KindOf(ElementType type) { return ElementMakeTable[static_cast<size_t>(type) - 1]; }

ElementType PeekElementType(ByteReader list) { return list.read<ElementType>().value_or(ElementType::None); }

ParsedElement ParseElement(ByteReader& list) {
  const auto header = ByteReader(list).read<wire::ElementHeader>();
  RequireLength(header.has_value());
  if (!IsBetween(header->type, ElementType::ImportClientLUT, ElementType::ExportROI)) {
    throw ElementError(FloErrorCode::Element);
  }
  auto element = list.section(size_t{header->length} * 4);
  RequireLength(element.has_value());
  ParsedElement parsed{.type = header->type};
  KindOf(parsed.type).make(*element, parsed);
  return parsed;
}

}  // namespace quorix::xie
