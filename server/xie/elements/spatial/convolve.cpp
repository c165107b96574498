// Convolve: every pixel becomes the weighted sum of a square around it, where the band's constant stands for what lies
// outside the image. The sums of a line are built up a weight at a time, in floats.

#include <deque>

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// Products are summed a vector at a time, and each weight starts a loop of its own.
constexpr uint64_t kProductsPerStep = 2, kWeightSteps = 8;

// Makes one output line at a time from a ring of source lines held as floats. It may stop at any
// line for lack of input; loaded_ and the ring keep its place for the next activation.
class ConvolveBand {
 public:
  ConvolveBand(ElementRuntimeRec& element, size_t band)
      : in_(element.open(0, band)),
        out_(element.output(band)),
        format_(in_.format()),
        domain_(element, format_.width),
        weights_(element.definition().params<ConvolveParams>().kernel),
        size_(element.definition().raw<wire::Convolve>().kernelSize),
        reach_(size_ / 2),
        constant_(static_cast<float>(element.definition().technique<wire::ConvolveConstant>().constant[band].value())),
        constantLine_(format_.width, format_.isConstrained()
                                         ? static_cast<float>(ClampedLevel(constant_, format_.levels - 1))
                                         : constant_),
        window_(size_),
        outsideColumns_(size_),
        sums_(format_.width) {
    // Weights are stored row by row, so i % size_ is the column. With nine weights of 1/9 and a
    // constant of 90, each column comes to 1/3 * 90 = 30.
    for (size_t i = 0; i < weights_.size(); ++i) outsideColumns_[i % size_] += weights_[i];
    for (float& column : outsideColumns_) column *= constant_;
  }

  void activate() {
    while (out_.wantsMore()) {
      const size_t y = out_.currentLine();
      if (!loadLinesBefore(std::min<size_t>(y + reach_ + 1, format_.height)) || !domain_.startLine(y)) return;
      const Line line = out_.line();
      // Pixels outside the domain keep their source values, so the copy must come before the runs
      // are stored over it.
      if (!domain_.coversLine()) std::ranges::copy(in_.line(y), line.begin());
      for (const Run run : domain_.runs()) {
        // The work is charged before it is done. A 3 by 3 kernel on a run of 100 costs 9 * (8 +
        // 50) = 522.
        SpendWork(weights_.size() * (kWeightSteps + run.count / kProductsPerStep));
        sumInside(y, run);
        if (constant_ != 0) addOutside(run);
        store(line, run);
      }
      // The input moves on with the output although later lines still need this one, because
      // window_ holds its own copy as floats.
      in_.advance();
      out_.advance();
    }
  }

 private:
  // Loads as many lines as have arrived and tells whether that was enough. Each new line replaces
  // the one size_ lines earlier. With an odd size, the lines y - reach_ to y + reach_ fill the
  // ring exactly, so nothing still needed is lost.
  bool loadLinesBefore(size_t end) {
    for (; loaded_ < end && in_.has(loaded_); ++loaded_) {
      Block<float>& values = window_[loaded_ % size_];
      values.resize(format_.width);
      LoadFloats(format_.dataClass, in_.line(loaded_), values);
    }
    return loaded_ >= end;
  }

  void sumInside(size_t y, Run run) {
    const auto sums = std::span(sums_);
    std::ranges::fill(sums.subspan(run.x, run.count), 0.0f);
    for (size_t row = 0; row < size_; ++row) {
      // Testing the sum before reach_ is subtracted keeps the unsigned arithmetic from wrapping
      // above the first line.
      const bool isInside = y + row >= reach_ && y + row - reach_ < format_.height;
      const std::span<const float> values = isInside ? window_[(y + row - reach_) % size_] : constantLine_;
      for (size_t column = 0; column < size_; ++column) {
        const float weight = weights_[row * size_ + column];
        const int64_t shift = static_cast<int64_t>(column) - static_cast<int64_t>(reach_);
        // Limits x so that x + shift stays inside the line; addOutside supplies the rest. With
        // width 10 and size 3, column 0 has shift -1 and starts at x = 1, and column 2 has shift 1
        // and ends before x = 9.
        const int64_t end = std::min<int64_t>(run.x + run.count, format_.width - shift);
        for (int64_t x = std::max<int64_t>(run.x, -shift); x < end; ++x) sums[x] += weight * values[x + shift];
      }
    }
  }

  // Adds the share of the columns beyond the left and right edges, for all rows of the kernel at
  // once. Pixels at least reach_ away from both edges need nothing.
  void addOutside(Run run) {
    for (size_t x = run.x; x < run.x + run.count; ++x) {
      if (x >= reach_ && x + reach_ < format_.width) continue;
      float correction = 0;
      for (size_t column = 0; column < size_; ++column) {
        // This asks whether x + column - reach_ lies outside the line, arranged so that nothing is
        // subtracted from unsigned numbers. With width 10 and size 3, x = 9 gets column 2 only, as
        // 11 >= 10 + 1.
        if (x + column < reach_ || x + column >= format_.width + reach_) correction += outsideColumns_[column];
      }
      sums_[x] += correction;
    }
  }

  void store(Line line, Run run) const {
    ForNumberType(format_.dataClass, [&]<class P>(P) {
      StoreRun<P>(line, run, [sums = std::span(sums_), top = format_.levels - 1](size_t x) {
        return ClampedPixel<P>(sums[x], top);
      });
    });
  }

  InputBand& in_;
  OutputBand& out_;
  const FormatRec& format_;
  ProcessDomain domain_;
  const std::span<const float> weights_;
  const size_t size_, reach_;
  const float constant_;
  const Block<float> constantLine_;
  std::vector<Block<float>> window_;   // Line y is at y % size_.
  std::vector<float> outsideColumns_;  // What each column of weights adds when it hangs over an edge.
  Block<float> sums_;
  size_t loaded_ = 0;
};

class Convolve : public ElementRuntimeRec {
 public:
  explicit Convolve(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    for (size_t band = 0; band < definition.bandCount; ++band) {
      if (Selects(definition.raw<wire::Convolve>().bandMask, band)) {
        bands_.emplace_back(*this, band);
      } else {
        bypassBand(band);
      }
    }
  }

 private:
  void activate() override {
    for (ConvolveBand& band : bands_) band.activate();
  }

  // A deque builds its elements in place and does not move them as it grows, so ConvolveBand, with
  // its references and constant members, need not be movable.
  std::deque<ConvolveBand> bands_;
};

}  // namespace

ElementRuntime AnalyzeConvolve(ElementDefRec& definition) { return std::make_unique<Convolve>(definition); }

}  // namespace quorix::xie
