// The preparation of the point-wise elements: Arithmetic, Logical, Compare, Math, Point and Blend.

#include "include/wire/constants.h"
#include "server/xie/engine/definitions/preparation.h"

namespace quorix::xie {
namespace {

constexpr uint8_t kAllBands = 7;

template <class Operator>
void CheckOperator(Operator op, Operator first, Operator last) {
  if (!IsBetween(op, first, last)) throw OperatorError(static_cast<uint8_t>(op));
}

void CheckSecondSource(const ElementDefRec& definition, uint8_t bandMask) {
  const InputRec &first = definition.inputs[0], &second = definition.inputs[1];
  RequireMatch(first.bandCount == second.bandCount);
  for (size_t band = 0; band < first.bandCount; ++band) {
    const FormatRec &a = first.formats[band], &b = second.formats[band];
    RequireMatch(!Selects(bandMask, band) || (a.dataClass == b.dataClass && a.levels == b.levels));
  }
}

void CheckCombinedCompare(const InputRec& source, const wire::Compare& raw) {
  std::vector<FormatRec> selected;
  for (size_t band = 0; band < source.bandCount; ++band) {
    if (Selects(raw.bandMask, band)) selected.push_back(source.formats[band]);
  }
  RequireMatch(HaveOneSize(selected) && (raw.op == CompareOp::EQ || raw.op == CompareOp::NE));
}

// Three bands make one index.
void PrepCombinedPoint(ElementDefRec& definition, uint8_t bandMask) {
  const auto image = definition.inputs[0].bands();
  const FormatRec& table = definition.inputs[1].formats[0];
  RequireMatch(HaveOneSize(image) && (bandMask & kAllBands) == kAllBands);
  RequireMatch(uint64_t{image[0].levels} * image[1].levels * image[2].levels <= table.height);
  definition.outputFormats[0].levels = table.levels;
}

void PrepPointByBand(ElementDefRec& definition, uint8_t bandMask) {
  const InputRec& image = definition.inputs[0];
  for (size_t band = 0; band < definition.bandCount; ++band) {
    FormatRec& out = definition.outputFormats[band] = image.formats[image.bandCount == 1 ? 0 : band];
    if (!Selects(bandMask, band)) continue;
    const FormatRec& table = definition.inputs[1].formats[band];
    RequireMatch(out.levels <= table.height && (!definition.domain.phototag || out.levels == table.levels));
    out.levels = table.levels;
  }
}

}  // namespace

void PrepArithmetic(ElementDefRec& definition) {
  using enum ArithmeticOp;
  const auto& raw = definition.raw<wire::Arithmetic>();
  RequireNumbers(definition, raw.bandMask);
  if (raw.src2) CheckSecondSource(definition, raw.bandMask);
  CheckDomain(definition);
  CheckOperator(raw.op, Add, Gamma);
  if (raw.src2 && (IsBetween(raw.op, Mul, DivRev) || raw.op == Gamma)) throw ElementError(FloErrorCode::Source);
}

void PrepLogical(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Logical>();
  RequireMatch(AreConstrained(definition.inputs[0].bands()));
  for (size_t band = 0; band < definition.bandCount; ++band) {
    RequireMatch(!Selects(raw.bandMask, band) || std::has_single_bit(definition.outputFormats[band].levels));
  }
  if (raw.src2) CheckSecondSource(definition, raw.bandMask);
  CheckDomain(definition);
  CheckOperator<uint8_t>(raw.op, GXclear, GXset);
}

void PrepCompare(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Compare>();
  const InputRec& source = definition.inputs[0];
  const bool combines = raw.combine && source.bandCount == 3;
  RequireMatch(AreCanonic(source.bands()));
  if (raw.src2) {
    CheckSecondSource(definition, combines ? raw.bandMask : kAllBands);
    RequireMatch(AreCanonic(definition.inputs[1].bands()));
  }
  CheckDomain(definition);
  if (combines) {
    CheckCombinedCompare(source, raw);
    definition.bandCount = 1;
  } else if (source.bandCount == 3) {
    RequireMatch((raw.bandMask & kAllBands) == kAllBands);
  }
  CheckOperator(raw.op, CompareOp::LT, CompareOp::GE);
  for (FormatRec& band : definition.outputBands()) band.levels = 2;
  RequireMatch(SetOutputsFromLevels(definition));
}

void PrepMath(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Math>();
  RequireNumbers(definition, raw.bandMask);
  CheckDomain(definition);
  CheckOperator(raw.op, MathOp::Exp, MathOp::Sqrt);
}

void PrepPoint(ElementDefRec& definition) {
  const InputRec &image = definition.inputs[0], &table = definition.inputs[1];
  RequireMatch(AreConstrained(image.bands()) && table.formats[0].dataClass == DataClass::LUT);
  RequireMatch(!definition.domain.phototag || image.bandCount == table.bandCount);
  CheckDomain(definition);
  definition.bandCount = table.bandCount;
  const uint8_t bandMask = definition.raw<wire::Point>().bandMask;
  if (image.bandCount > table.bandCount) {
    PrepCombinedPoint(definition, bandMask);
  } else {
    PrepPointByBand(definition, bandMask);
  }
  RequireMatch(SetOutputsFromLevels(definition));
}

void PrepBlend(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Blend>();
  const double alpha = raw.alphaConstant.value();
  if (raw.alpha ? alpha <= 0 : alpha < 0 || alpha > 1) throw ValueError(raw.alphaConstant.bits);
  RequireNumbers(definition, raw.bandMask);
  if (raw.src2) CheckSecondSource(definition, raw.bandMask);
  if (raw.alpha) RequireMatch(AreCanonic(definition.inputs[raw.src2 ? 2 : 1].bands()));
  CheckDomain(definition);
}

}  // namespace quorix::xie
