// The prep routine of each element type, the debriefs of those that hold a resource, and the checks that they share.
// A prep routine finds its inputs filled from its sources and its output a copy of its first input. It checks them,
// changes what differs, and throws a FloError to refuse the element.

#ifndef QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_PREPARATION_H
#define QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_PREPARATION_H

#include <span>

#include "server/xie/engine/definitions/element_params.h"
#include "server/xie/engine/element_definition.h"

namespace quorix::xie {

void PrepImportClientLUT(ElementDefRec& definition);
void PrepImportClientPhoto(ElementDefRec& definition);
void PrepImportClientROI(ElementDefRec& definition);
void PrepImportDrawable(ElementDefRec& definition);
void PrepImportDrawablePlane(ElementDefRec& definition);
void PrepImportLUT(ElementDefRec& definition);
void PrepImportPhotomap(ElementDefRec& definition);
void PrepImportROI(ElementDefRec& definition);

void PrepArithmetic(ElementDefRec& definition);
void PrepBlend(ElementDefRec& definition);
void PrepCompare(ElementDefRec& definition);
void PrepLogical(ElementDefRec& definition);
void PrepMath(ElementDefRec& definition);
void PrepPoint(ElementDefRec& definition);

void PrepBandCombine(ElementDefRec& definition);
void PrepBandExtract(ElementDefRec& definition);
void PrepBandSelect(ElementDefRec& definition);
void PrepConstrain(ElementDefRec& definition);
void PrepConvertFromIndex(ElementDefRec& definition);
void PrepConvertRGB(ElementDefRec& definition);
void PrepConvertToIndex(ElementDefRec& definition);
void PrepUnconstrain(ElementDefRec& definition);

void PrepConvolve(ElementDefRec& definition);
void PrepDither(ElementDefRec& definition);
void PrepGeometry(ElementDefRec& definition);
void PrepMatchHistogram(ElementDefRec& definition);
void PrepPasteUp(ElementDefRec& definition);

void PrepExportClientHistogram(ElementDefRec& definition);
void PrepExportClientLUT(ElementDefRec& definition);
void PrepExportClientPhoto(ElementDefRec& definition);
void PrepExportClientROI(ElementDefRec& definition);
void PrepExportDrawable(ElementDefRec& definition);
void PrepExportDrawablePlane(ElementDefRec& definition);
void PrepExportLUT(ElementDefRec& definition);
void PrepExportPhotomap(ElementDefRec& definition);
void PrepExportROI(ElementDefRec& definition);

// Called after every run, also for an element that preparation never reached.
void DebriefConvertToIndex(ElementDefRec& definition, bool ok);
void DebriefExportLUT(ElementDefRec& definition, bool ok);
void DebriefExportPhotomap(ElementDefRec& definition, bool ok);
void DebriefExportROI(ElementDefRec& definition, bool ok);

template <class Enum>
constexpr bool IsBetween(Enum value, Enum first, Enum last) {
  return value >= first && value <= last;
}

constexpr bool IsValid(Orientation order) { return IsBetween(order, Orientation::LSFirst, Orientation::MSFirst); }

bool AreCanonic(std::span<const FormatRec> bands);
bool AreConstrained(std::span<const FormatRec> bands);
bool HaveOneSize(std::span<const FormatRec> bands);

[[nodiscard]] bool SetOutputsFromLevels(ElementDefRec& definition);

// FloMatch unless the first source is canonic and none of its selected bands is bit data.
void RequireNumbers(const ElementDefRec& definition, uint8_t bandMask);

// FloDomain unless the process domain, if there is one, is a ROI or one band of bits.
void CheckDomain(const ElementDefRec& definition);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_PREPARATION_H
