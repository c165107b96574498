// Compare: a bit for each pixel, set where it stands in the given relation to a second source or a constant. Pixels
// outside the domain or beyond any of the bands compared give 0.

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {
namespace {

// None of these holds for a NaN.
enum class Relation { Less, AtMost, Differs };

struct Test {
  Relation relation;
  bool swapsOperands = false;
  bool isNegated = false;
};

// A NaN counts as equal to anything, less than a constant and greater than a second source.
Test TestFor(CompareOp op, bool hasSecondSource) {
  using enum Relation;
  const bool swaps = !hasSecondSource;
  switch (op) {
    case CompareOp::LT:
      return swaps ? Test{AtMost, true, true} : Test{Less};
    case CompareOp::LE:
      return swaps ? Test{Less, true, true} : Test{AtMost};
    case CompareOp::GT:
      return swaps ? Test{Less, true} : Test{AtMost, false, true};
    case CompareOp::GE:
      return swaps ? Test{AtMost, true} : Test{Less, false, true};
    default:
      return {Differs, false, op == CompareOp::EQ};
  }
}

// Compares 32 bitonal pixels at once.
template <Relation relation>
uint32_t BitsWhere(uint32_t a, uint32_t b) {
  if (relation == Relation::Less) return ~a & b;
  return relation == Relation::AtMost ? ~a | b : a ^ b;
}

// Sets the bits of the run where the relation holds, and leaves the others.
using MarkKernel = void (*)(Bytes left, Bytes right, Line out, Run run);

template <Relation relation, class P>
void Mark(Bytes left, Bytes right, Line out, Run run) {
  if constexpr (kIsBit<P>) {
    ForEachRunWord(run.count, run.x, [=](size_t i, uint32_t mask) {
      const uint32_t a = Pixels<uint32_t>(left)[i], b = Pixels<uint32_t>(right)[i];
      Pixels<uint32_t>(out)[i] |= BitsWhere<relation>(a, b) & mask;
    });
  } else {
    SetBitsWhere(out, run, [=](size_t x) {
      const P a = LoadPixel<P>(left, x), b = LoadPixel<P>(right, x);
      if (relation == Relation::Less) return a < b;
      return relation == Relation::AtMost ? a <= b : a < b || a > b;
    });
  }
}

MarkKernel ChooseMarkKernel(Relation relation, DataClass dataClass) {
  return ForPixelType(dataClass, [relation]<class P>(P) -> MarkKernel {
    if (relation == Relation::Less) return &Mark<Relation::Less, P>;
    return relation == Relation::AtMost ? &Mark<Relation::AtMost, P> : &Mark<Relation::Differs, P>;
  });
}

// One output band: the test holds where its relation does in any of the bands compared.
struct Comparison {
  struct Band {
    MarkKernel mark;
    Block<uint8_t> constant;  // Empty with a second source, whose line then follows the first's.
  };

  void operator()(const Rows& rows) const {
    if (std::ranges::any_of(rows.in, &Bytes::empty)) return;
    for (Run run : rows.runs) {
      if (run.x >= width) return;
      run.count = std::min(run.count, width - run.x);
      auto line = rows.in.begin();
      for (const Band& band : bands) {
        Bytes left = *line++;
        Bytes right = band.constant.empty() ? *line++ : Bytes(band.constant);
        if (test.swapsOperands) std::swap(left, right);
        band.mark(left, right, rows.out[0], run);
      }
      if (test.isNegated) InvertBitRun(rows.out[0], run.count, run.x);
    }
  }

  Test test;
  uint32_t width;
  std::vector<Band> bands;
};

void AddComparison(RowElement& element, OutputBand& out, uint8_t bandMask) {
  const ElementDefRec& definition = element.definition();
  const auto& raw = definition.raw<wire::Compare>();
  Comparison comparison{TestFor(raw.op, raw.src2), out.format().width, {}};
  std::vector<InputBand*> inputs;
  for (size_t band = 0; band < definition.inputs[0].bandCount; ++band) {
    if (!Selects(bandMask, band)) continue;
    const FormatRec& format = inputs.emplace_back(&element.open(0, band))->format();
    if (raw.src2) inputs.push_back(&element.open(1, band));
    comparison.bands.push_back({ChooseMarkKernel(comparison.test.relation, format.dataClass),
                                raw.src2 ? Block<uint8_t>() : ConstantLine(format, raw.constant[band].value())});
  }
  for (const InputBand* input : inputs) comparison.width = std::min(comparison.width, input->format().width);
  element.addPass({.inputs = std::move(inputs), .outputs = {&out}, .kernel = std::move(comparison)});
}

}  // namespace

ElementRuntime AnalyzeCompare(ElementDefRec& definition) {
  auto element = std::make_unique<RowElement>(definition);
  const bool combines = definition.bandCount < definition.inputs[0].bandCount;
  for (size_t band = 0; band < definition.bandCount; ++band) {
    AddComparison(*element, element->output(band), combines ? definition.raw<wire::Compare>().bandMask : 1 << band);
  }
  return element;
}

}  // namespace quorix::xie
