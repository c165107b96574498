// ConvertToIndex: every colour of an image gets a read-only cell in a colormap, and its pixels become that cell's
// index. Once one allocation has failed no other is tried, and every new colour gives the fill pixel.

#include <optional>

#include "include/client.h"
#include "server/dix/colormaps/colormaps.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/events.h"
#include "server/xie/engine/photoflo.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {
namespace {

using quorix::wire::Rgb;

constexpr Pixel kUnallocated = ~Pixel{0};
constexpr int kMostDirectBits = 14;

// A source band, cut down to the precision of the visual.
class ReducedBand {
 public:
  ReducedBand(const FormatRec& format, const VisualRec& visual)
      : bits_(std::min<int>(format.depth, visual.bitsPerRGBValue)),
        shift_(format.depth - bits_),
        top_(std::max(format.levels >> shift_, 2u) - 1),
        row_(format) {}

  int bits() const { return bits_; }
  uint32_t mask() const { return (1 << bits_) - 1; }
  uint16_t intensity(uint32_t value) const { return std::min(value, top_) * UINT16_MAX / top_; }

  std::span<const uint32_t> load(Bytes line) {
    const auto values = row_.load(line);
    std::ranges::transform(values, values.begin(),
                           [shift = shift_, mask = mask()](uint32_t v) { return v >> shift & mask; });
    return values;
  }

 private:
  int bits_, shift_;
  uint32_t top_;
  ValueRow row_;
};

class ConvertToIndex : public RowElement {
 public:
  explicit ConvertToIndex(ElementDefRec& definition)
      : RowElement(definition),
        params_(definition.params<ConvertToIndexParams>()),
        fill_(definition.technique<wire::AllocAll>().fill),
        result_(definition.outputFormats[0]) {
    if (definition.outputFormats[0].dataClass == DataClass::Bit) throw ElementError(FloErrorCode::Implementation);
    for (const FormatRec& band : definition.inputs[0].bands()) bands_.emplace_back(band, visual());
    mapAllBands([this](const Rows& rows) {
      convert(rows.in, result_.values());
      result_.store(rows.out[0]);
    });
  }

  void reset() override {
    // A list whose colormap has gone has been unbound, and the cells went with the map.
    if (params_.colorList->colormap.get()) params_.colorList->cells = cells();
    if (!definition().notify || !hasFailed_ || !definition().flo.endedWell()) return;
    SendFloEvent(definition(), wire::ColorAlloc{.colorList = definition().raw<wire::ConvertToIndex>().colorList,
                                                .technique = definition().techniqueNumber,
                                                .data = allocCount_});
  }

 protected:
  virtual void convert(std::span<const Bytes> lines, std::span<Pixel> out) = 0;
  // One entry for each allocation, though several may have found the same cell.
  virtual std::vector<Pixel> cells() const = 0;
  // Whether lines can be converted yet.
  virtual bool prepare() { return true; }

  const VisualRec& visual() const { return *params_.colormap.get()->pVisual; }
  std::span<ReducedBand> bands() { return bands_; }
  Pixel fill() const { return fill_; }

  // A gray image has its one band stand for all three primaries.
  std::optional<Pixel> allocate(uint32_t red, uint32_t green, uint32_t blue) {
    if (hasFailed_) return {};
    const Rgb color{bands_.front().intensity(red), bands_[bands_.size() / 2].intensity(green),
                    bands_.back().intensity(blue)};
    const auto cell = AllocColor(*params_.colormap.get(), color, definition().flo.runClient.get()->index);
    hasFailed_ = !cell;
    if (hasFailed_) return {};
    ++allocCount_;
    return cell->pixel;
  }

  // The pixel in a table's entry, which is allocated if it has none yet.
  Pixel resolve(Pixel& entry, uint32_t red, uint32_t green, uint32_t blue) {
    if (entry == kUnallocated) entry = allocate(red, green, blue).value_or(kUnallocated);
    return entry == kUnallocated ? fill_ : entry;
  }

 private:
  void activate() override {
    if (!definition().flo.runClient.get() || !params_.colormap.get()) {
      throw ResourceError(FloErrorCode::Colormap, params_.colormap.id());
    }
    if (prepare()) RowElement::activate();
  }

  const ConvertToIndexParams params_;
  const Pixel fill_;
  std::vector<ReducedBand> bands_;
  ValueRow result_;
  uint32_t allocCount_ = 0;
  bool hasFailed_ = false;
};

int ReducedBits(const ElementDefRec& definition, const VisualRec& visual) {
  int bits = 0;
  for (const FormatRec& band : definition.inputs[0].bands()) bits += std::min<int>(band.depth, visual.bitsPerRGBValue);
  return bits;
}

// For gray images, and colours of few bits: a table with an entry for each.
class DirectIndexer : public ConvertToIndex {
 public:
  using ConvertToIndex::ConvertToIndex;

 private:
  void convert(std::span<const Bytes> lines, std::span<Pixel> out) override {
    const auto r = bands()[0].load(lines[0]);
    if (lines.size() == 1) {
      for (size_t x = 0; x < out.size(); ++x) out[x] = resolve(table_[r[x]], r[x], r[x], r[x]);
      return;
    }
    const auto g = bands()[1].load(lines[1]), b = bands()[2].load(lines[2]);
    const int greenOffset = bands()[0].bits(), blueOffset = greenOffset + bands()[1].bits();
    for (size_t x = 0; x < out.size(); ++x) {
      out[x] = resolve(table_[r[x] | g[x] << greenOffset | b[x] << blueOffset], r[x], g[x], b[x]);
    }
  }

  std::vector<Pixel> cells() const override {
    std::vector<Pixel> cells = table_;
    std::erase(cells, kUnallocated);
    return cells;
  }

  std::vector<Pixel> table_ = std::vector<Pixel>(size_t{1} << ReducedBits(definition(), visual()), kUnallocated);
};

// For deeper colours: open addressing, in a table that grows at its end and so always has an empty slot there.
class HashedIndexer : public ConvertToIndex {
 public:
  using ConvertToIndex::ConvertToIndex;

 private:
  struct Slot {
    uint32_t key = 0;
    Pixel pixel = kUnallocated;
  };

  static size_t hash(uint32_t r, uint32_t g, uint32_t b) { return 19 * r + 23 * g + 17 * b; }

  void convert(std::span<const Bytes> lines, std::span<Pixel> out) override {
    const auto r = bands()[0].load(lines[0]), g = bands()[1].load(lines[1]), b = bands()[2].load(lines[2]);
    const int greenOffset = bands()[0].bits(), blueOffset = greenOffset + bands()[1].bits();
    for (size_t x = 0; x < out.size(); ++x) {
      const uint32_t key = r[x] | g[x] << greenOffset | b[x] << blueOffset;
      size_t slot = hash(r[x], g[x], b[x]);
      while (slots_[slot].pixel != kUnallocated && slots_[slot].key != key) ++slot;
      slots_[slot].key = key;
      out[x] = resolve(slots_[slot].pixel, r[x], g[x], b[x]);
      if (slots_.back().pixel != kUnallocated) slots_.emplace_back();
    }
  }

  std::vector<Pixel> cells() const override {
    std::vector<Pixel> cells;
    for (const Slot& slot : slots_) {
      if (slot.pixel != kUnallocated) cells.push_back(slot.pixel);
    }
    return cells;
  }

  std::vector<Slot> slots_ = std::vector<Slot>(hash(bands()[0].mask(), bands()[1].mask(), bands()[2].mask()) + 1);
};

// For DirectColor: a first pass finds the levels that occur in each band, and the n-th of each are allocated together.
class DecomposedIndexer : public ConvertToIndex {
 public:
  explicit DecomposedIndexer(ElementDefRec& definition) : ConvertToIndex(definition) {
    for (size_t band = 0; band < tables_.size(); ++band) tables_[band].resize(bands()[band].mask() + 1);
  }

 private:
  bool prepare() override {
    if (isAllocated_) return true;
    for (size_t band = 0; band < tables_.size(); ++band) {
      for (InputBand& in = *firstPass_[band]; in.available(); in.advance()) {
        for (const uint32_t value : bands()[band].load(in.line())) tables_[band][value] = 1;
      }
    }
    isAllocated_ = std::ranges::all_of(firstPass_, &InputBand::isExhausted);
    if (isAllocated_) allocIndexColor();
    return isAllocated_;
  }

  void allocIndexColor() {
    PerBand<std::vector<uint32_t>> occurring;
    for (size_t band = 0; band < tables_.size(); ++band) {
      for (uint32_t value = 0; value < tables_[band].size(); ++value) {
        if (tables_[band][value]) occurring[band].push_back(value);
      }
    }
    const PerBand<Mask> masks{visual().redMask, visual().greenMask, visual().blueMask};
    const size_t count = std::max({occurring[0].size(), occurring[1].size(), occurring[2].size()});
    PerBand<uint32_t> color{};  // A band that has run out of levels repeats its last.
    for (size_t n = 0; n < count; ++n) {
      for (size_t band = 0; band < color.size(); ++band) {
        if (n < occurring[band].size()) color[band] = occurring[band][n];
      }
      const auto pixel = allocate(color[0], color[1], color[2]);
      if (pixel) cells_.push_back(*pixel);
      for (size_t band = 0; band < color.size(); ++band) {
        if (n < occurring[band].size()) tables_[band][color[band]] = pixel.value_or(fill()) & masks[band];
      }
    }
  }

  void convert(std::span<const Bytes> lines, std::span<Pixel> out) override {
    const auto r = bands()[0].load(lines[0]), g = bands()[1].load(lines[1]), b = bands()[2].load(lines[2]);
    for (size_t x = 0; x < out.size(); ++x) out[x] = tables_[0][r[x]] | tables_[1][g[x]] | tables_[2][b[x]];
  }

  std::vector<Pixel> cells() const override { return cells_; }

  const std::vector<InputBand*> firstPass_ = openAll(0);
  PerBand<std::vector<Pixel>> tables_;  // Whether a level occurs, and after allocation its part of a pixel.
  std::vector<Pixel> cells_;
  bool isAllocated_ = false;
};

}  // namespace

ElementRuntime AnalyzeConvertToIndex(ElementDefRec& definition) {
  const ColormapRec& colormap = *definition.params<ConvertToIndexParams>().colormap.get();
  if (definition.inputs[0].bandCount == 1) return std::make_unique<DirectIndexer>(definition);
  if (colormap.isDecomposed()) return std::make_unique<DecomposedIndexer>(definition);
  if (ReducedBits(definition, *colormap.pVisual) <= kMostDirectBits) return std::make_unique<DirectIndexer>(definition);
  return std::make_unique<HashedIndexer>(definition);
}

}  // namespace quorix::xie
