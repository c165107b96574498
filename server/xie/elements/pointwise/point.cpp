// Point: every pixel goes through a lookup table, band by band or with three bands making one index.

#include "server/xie/elements/lookup.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

constexpr size_t kImageInput = 0, kTableInput = 1;

// Limits the table to height entries, or to the data there is if that is shorter. The kernels call
// this while rows are processed, not when the pass is set up, because the contents are needed only
// then. Widening height first keeps the product from overflowing 32 bits.
Bytes Entries(const InputBand& table) {
  const Bytes data = table.whole();
  return data.first(std::min(data.size(), size_t{table.format().height} * EntrySize(table.format().levels)));
}

void AddBand(RowElement& element, size_t band) {
  const ElementDefRec& definition = element.definition();
  // An image of one band serves every output band, each with its own table band.
  InputBand& image = element.open(kImageInput, definition.inputs[kImageInput].bandCount == 1 ? 0 : band);
  OutputBand& out = element.output(band);
  // Returns before the table band is opened, so a band left out by the mask does not use its table
  // here.
  if (!Selects(definition.raw<wire::Point>().bandMask, band)) return element.bypass(image, out);

  InputBand& table = element.open(kTableInput, band);
  const LookUpKernel lookUp = ChooseLookUp(image.format().dataClass, out.format().dataClass);
  // The table is listed apart from the inputs because it is read as a whole, not row by row beside
  // the image. Pixels outside the domain are copied only when the element has one.
  element.addPass({.inputs = {&image},
                   .outputs = {&out},
                   .tables = {&table},
                   .copiesOutsideDomain = definition.domain.phototag != 0,
                   .kernel = [&table, lookUp](const Rows& rows) {
                     for (const Run run : rows.runs) lookUp(Entries(table), rows.in[0], rows.out[0], run);
                   }});
}

// Takes the three bands as the digits of one number.
class CombinedIndex {
 public:
  // Each band's multiplier is the product of the levels of the bands placed before it. With 4, 8
  // and 2 levels in that order, the multipliers are 1, 4 and 32, so the pixels 3, 5 and 1 make 3 +
  // 20 + 32 = 55. The order decides which band comes first.
  CombinedIndex(std::span<const FormatRec> bands, Orientation order)
      : digits_(ValueRows(bands)), indexes_(bands[0].width * sizeof(uint32_t)), whole_{0, bands[0].width} {
    uint32_t product = 1;
    for (size_t place = 0; place < bands.size(); ++place) {
      multipliers_[OrderedBand(place, order)] = product;
      product *= bands[OrderedBand(place, order)].levels;
    }
    // Cuts the sum to the bits that the product needs, so pixels above their band's levels cannot
    // give an index beyond the mask. For a product of 64 with depth 6, the mask is 63.
    mask_ = ~0u >> (32 - DepthForLevels(product));
    const auto isByte = [](const FormatRec& band) { return band.dataClass == DataClass::Byte; };
    // Indexes can stay bytes only if the largest masked one fits and all three lines can be read
    // as bytes without conversion.
    staysInBytes_ = mask_ <= UINT8_MAX && std::ranges::all_of(bands, isByte);
  }

  // The lookup kernel is chosen from this once, so it must agree with the type that combine
  // writes.
  DataClass dataClass() const { return staysInBytes_ ? DataClass::Byte : DataClass::Quad; }

  // The result is a view of indexes_, which the next call overwrites, so it must be used before
  // then.
  Bytes combine(std::span<const Bytes> lines) {
    if (staysInBytes_) {
      sum<uint8_t>(lines[0], lines[1], lines[2]);
    } else {
      sum<uint32_t>(digits_[0].load(lines[0]), digits_[1].load(lines[1]), digits_[2].load(lines[2]));
    }
    return indexes_;
  }

 private:
  template <class P>
  void sum(std::span<const P> a, std::span<const P> b, std::span<const P> c) {
    StoreRun<P>(indexes_, whole_, [a, b, c, m = multipliers_, mask = mask_](size_t x) {
      return (a[x] * m[0] + b[x] * m[1] + c[x] * m[2]) & mask;
    });
  }

  std::vector<ValueRow> digits_;
  Block<uint8_t> indexes_;
  Run whole_;
  PerBand<uint32_t> multipliers_{};
  uint32_t mask_ = 0;
  bool staysInBytes_ = false;
};

void AddCombinedBands(RowElement& element) {
  InputBand& table = element.open(kTableInput, 0);
  CombinedIndex index(element.definition().inputs[kImageInput].bands(), static_cast<Orientation>(table.format().width));
  const LookUpKernel lookUp = ChooseLookUp(index.dataClass(), element.output(0).format().dataClass);
  element.addPass({.inputs = element.openAll(kImageInput),
                   .outputs = {&element.output(0)},
                   .tables = {&table},
                   .kernel = [&table, lookUp, index = std::move(index)](const Rows& rows) mutable {
                     // The whole line is combined, but only the first run is looked up. The lambda
                     // is mutable because combine writes to the index's own buffers.
                     lookUp(Entries(table), index.combine(rows.in), rows.out[0], rows.runs[0]);
                   }});
}

// Works on whole strips, changing their bytes in place and passing them on, without going through
// rows. Each byte is used only as zero or not zero, so just the first two table entries matter.
class ChainedPoint : public ElementRuntimeRec {
 public:
  using ElementRuntimeRec::ElementRuntimeRec;

 private:
  void activate() override {
    // No strip is taken until the table is there; an image that arrives first waits in its input.
    while (table_.available() && image_.available()) {
      StripRec strip = image_.takeStrip();
      for (uint8_t& value : strip.values) value = Entries(table_)[value != 0];
      output(0).bypassStrip(std::move(strip));
    }
  }

  InputBand& image_ = open(kImageInput, 0);
  const InputBand& table_ = open(kTableInput, 0);
};

}  // namespace

ElementRuntime AnalyzePoint(ElementDefRec& definition) {
  auto element = std::make_unique<RowElement>(definition);
  // Fewer output bands than image bands means that the image bands together form one index;
  // otherwise each output band has a lookup of its own.
  if (definition.inputs[kImageInput].bandCount > definition.bandCount) {
    AddCombinedBands(*element);
  } else {
    for (size_t band = 0; band < definition.bandCount; ++band) AddBand(*element, band);
  }
  return element;
}

ElementRuntime AnalyzePointChained(ElementDefRec& definition) { return std::make_unique<ChainedPoint>(definition); }

}  // namespace quorix::xie
