#include "server/xie/engine/definitions/preparation.h"

#include <algorithm>

namespace quorix::xie {

bool AreCanonic(std::span<const FormatRec> bands) { return std::ranges::all_of(bands, &FormatRec::isCanonic); }

bool AreConstrained(std::span<const FormatRec> bands) { return std::ranges::all_of(bands, &FormatRec::isConstrained); }

bool HaveOneSize(std::span<const FormatRec> bands) {
  return std::ranges::all_of(bands, [&](const FormatRec& band) { return band.sameSize(bands[0]); });
}

bool SetOutputsFromLevels(ElementDefRec& definition) {
  for (FormatRec& band : definition.outputBands()) {
    if (!SetFormatFromLevels(band, definition.bandCount)) return false;
  }
  return true;
}

void RequireNumbers(const ElementDefRec& definition, uint8_t bandMask) {
  const InputRec& source = definition.inputs[0];
  RequireMatch(AreCanonic(source.bands()));
  for (size_t band = 0; band < source.bandCount; ++band) {
    RequireMatch(!Selects(bandMask, band) || source.formats[band].dataClass != DataClass::Bit);
  }
}

void CheckDomain(const ElementDefRec& definition) {
  if (!definition.domain.phototag) return;
  const InputRec& domain = definition.inputs.back();
  const DataClass dataClass = domain.formats[0].dataClass;
  if (domain.bandCount != 1 || (dataClass != DataClass::Bit && dataClass != DataClass::ROI)) {
    throw DomainError(definition.domain.phototag);
  }
}

}  // namespace quorix::xie
