// NEAREST-NEIGHBOR and BILINEAR-INTERPOLATION, which take each output pixel from one point of the source. Positions are
// truncated toward zero, so those between -1 and 0 count as inside.

#include <cmath>

#include "server/xie/elements/geometry/resampler.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// A pixel is sampled just inside its corner, so that a whole-number map does not land on the border of two.
constexpr double kInset = 0.0001;

double Fraction(double position) { return position - std::trunc(position); }

template <class P>
P Interpolate(Bytes upper, Bytes lower, size_t x, double dx, double dy, uint32_t top) {
  const double both = dx * dy;
  const double value = (1 - dx - dy + both) * LoadPixel<P>(upper, x) + (dx - both) * LoadPixel<P>(upper, x + 1) +
                       (dy - both) * LoadPixel<P>(lower, x) + both * LoadPixel<P>(lower, x + 1);
  return kIsBit<P> ? value > 0.5 : ClampedPixel<P>(value, top);
}

// What a pixel costs when its source position is worked out for it alone.
constexpr uint64_t kWalkSteps = 12;

class Sampler : public Resampler {
 public:
  Sampler(const GeometryJob& job, bool isBilinear) : Resampler(job), isBilinear_(isBilinear) {}

  RowBounds firstBounds() const override {
    const AffineMap& map = job_.map;
    const double first = (map.c + map.d) * kInset + map.ty;
    const double last = (job_.out.width - 1 + kInset) * map.c + kInset * map.d + map.ty;
    return {std::min(first, last), std::max(first, last)};
  }

  bool waitsForFirstRow() const override { return !isBilinear_; }

  int64_t rowsBelow() const override { return isBilinear_; }

 protected:
  const bool isBilinear_;
};

// For a map without rotation or shear: each output line comes from one source line, by columns worked out once.
class SeparableSampler : public Sampler {
 public:
  SeparableSampler(const GeometryJob& job, bool isBilinear)
      : Sampler(job, isBilinear), interpolates_(isBilinear && std::abs(job.map.a) != 1) {
    const Interval columns{0, int64_t{job.source.width} - interpolates_};
    double position = kInset * job.map.a + job.map.tx;
    for (uint32_t x = 0; x < job.out.width; ++x, position += job.map.a) {
      if (!columns.contains(Truncate(position))) continue;
      if (inside_.count++ == 0) inside_.x = x;
      columnIndex_.push_back(Truncate(position));
      if (interpolates_) columnFraction_.push_back(Fraction(position));
    }
    const auto isGap = [](uint32_t column, uint32_t next) { return next != column + 1; };
    isCopy_ = !interpolates_ && std::ranges::adjacent_find(columnIndex_, isGap) == columnIndex_.end();
  }

  void makeLine(size_t, RowBounds bounds, const SourceWindow& source, Line out) override {
    const int64_t row = std::max<int64_t>(Truncate(job_.map.d < 0 && !isBilinear_ ? bounds.high : bounds.low), 0);
    if (inside_.count == 0 || !source.rows().contains(row)) return;
    if (isCopy_) return MovePixels(job_.out, source.line(row), columnIndex_[0], out, inside_);
    ForPixelType(job_.out.dataClass, [&]<class P>(P) {
      if (interpolates_) {
        interpolate<P>(source, row, Fraction(bounds.low), out);
      } else {
        pick<P>(source.line(row), out);
      }
    });
  }

 private:
  template <class P>
  void pick(Bytes line, Line out) const {
    StoreRun<P>(out, inside_, [line, columns = std::span(columnIndex_), first = inside_.x](size_t x) {
      return LoadPixel<P>(line, columns[x - first]);
    });
  }

  template <class P>
  void interpolate(const SourceWindow& source, int64_t row, double dy, Line out) const {
    const bool hasRowBelow = source.rows().contains(row + 1);
    if (kIsBit<P> && !hasRowBelow) return;
    const Bytes upper = source.line(row), lower = source.line(row + hasRowBelow);
    const auto columns = std::span(columnIndex_);
    const auto fractions = std::span(columnFraction_);
    StoreRun<P>(out, inside_, [=, first = inside_.x, top = job_.out.levels - 1](size_t x) {
      return Interpolate<P>(upper, lower, columns[x - first], fractions[x - first], dy, top);
    });
  }

  const bool interpolates_;
  bool isCopy_;
  Run inside_{};  // The output columns that have a source column; the two arrays cover these alone.
  Block<uint32_t> columnIndex_;
  Block<double> columnFraction_;
};

// One coordinate along an output line, by repeated addition.
class RealWalk {
 public:
  RealWalk(double start, double step, int64_t) : position_(start), step_(step) {}

  int64_t whole() const { return Truncate(position_); }
  double fraction() const { return position_ - static_cast<double>(whole()); }
  void advance() { position_ += step_; }

 private:
  double position_, step_;
};

// The same in whole numbers, as a line is drawn: steps of two lengths, spread evenly.
class WholeWalk {
 public:
  WholeWalk(double start, double step, int64_t count)
      : position_(Truncate(start)), shortStep_(Truncate(std::abs(step))), sign_(step < 0 ? -1 : 1), count_(count) {
    const int64_t total = Truncate(start + static_cast<double>(count) * std::abs(step)) - position_;
    // Only a walk that has been cut off has more or less left over than this.
    leftOver_ = std::clamp(total - count * shortStep_, -2 * count, 2 * count);
    error_ = 2 * leftOver_ - count;
  }

  int64_t whole() const { return position_; }

  void advance() {
    const bool isLong = error_ >= 0;
    position_ += sign_ * (shortStep_ + isLong);
    error_ += 2 * (leftOver_ - isLong * count_);
  }

 private:
  int64_t position_, shortStep_, sign_, count_, leftOver_, error_;
};

class GeneralSampler : public Sampler {
 public:
  using Sampler::Sampler;

  void makeLine(size_t y, RowBounds, const SourceWindow& source, Line out) override {
    SpendWork(kWalkSteps * job_.out.width);
    ForPixelType(job_.out.dataClass, [&]<class P>(P) {
      if (isBilinear_) {
        interpolate<P>(y, source, out);
      } else {
        pick<P>(y, source, out);
      }
    });
  }

 private:
  // Stores sample(u, v) wherever the source has the pixel there, and `margin` more to its right and below.
  template <class P, class Walk, class Sample>
  void walk(size_t y, const SourceWindow& source, int margin, Line out, Sample sample) const {
    const AffineMap& map = job_.map;
    const double row = static_cast<double>(y) + kInset;
    Walk u(map.a * kInset + map.b * row + map.tx, map.a, job_.out.width);
    Walk v(map.c * kInset + map.d * row + map.ty, map.c, job_.out.width);
    const Interval columns{0, int64_t{job_.source.width} - margin},
        rows{source.rows().begin, source.rows().end - margin};
    StoreRun<P>(out, {0, job_.out.width}, [&, outside = constant<P>()](size_t) {
      const P pixel = columns.contains(u.whole()) && rows.contains(v.whole()) ? sample(u, v) : outside;
      u.advance();
      v.advance();
      return pixel;
    });
  }

  template <class P>
  void pick(size_t y, const SourceWindow& source, Line out) const {
    using Walk = std::conditional_t<kIsBit<P>, WholeWalk, RealWalk>;
    walk<P, Walk>(y, source, 0, out,
                  [&](const Walk& u, const Walk& v) { return LoadPixel<P>(source.line(v.whole()), u.whole()); });
  }

  template <class P>
  void interpolate(size_t y, const SourceWindow& source, Line out) const {
    walk<P, RealWalk>(y, source, 1, out, [&, top = job_.out.levels - 1](const RealWalk& u, const RealWalk& v) {
      return Interpolate<P>(source.line(v.whole()), source.line(v.whole() + 1), u.whole(), u.fraction(), v.fraction(),
                            top);
    });
  }
};

std::unique_ptr<Resampler> MakeSampler(const GeometryJob& job, bool isBilinear) {
  const bool isSeparable = std::abs(job.out.height * job.map.b) < 0.5 && std::abs(job.out.width * job.map.c) < 0.5;
  if (isSeparable) return std::make_unique<SeparableSampler>(job, isBilinear);
  return std::make_unique<GeneralSampler>(job, isBilinear);
}

}  // namespace

std::unique_ptr<Resampler> MakeNearestNeighbor(const GeometryJob& job) { return MakeSampler(job, false); }

std::unique_ptr<Resampler> MakeBilinear(const GeometryJob& job) { return MakeSampler(job, true); }

}  // namespace quorix::xie
