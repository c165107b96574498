// ANTIALIAS, the average of the source pixels under an output pixel, and GAUSSIAN, a weighted sum of those around it.

#include <cmath>
#include <functional>
#include <numeric>

#include "server/xie/elements/geometry/resampler.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/runtime/run_length_lines.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// For placing one pixel's box, and for one of a window's weights.
constexpr uint64_t kBoxSteps = 16, kWeightSteps = 8;

// A footprint's reach along one axis of the source.
struct Extent {
  // The pixel at the truncated high end is left out unless it is the only one. The image's edge cuts the end only
  // after that, so that a footprint which ends at the edge keeps its last pixel, and one wholly past it keeps none.
  Interval covered(int64_t imageSize) const {
    const int64_t first = std::max<int64_t>(Truncate(low), 0), last = Truncate(high);
    return {first, std::min(last > first ? last : last + 1, imageSize)};
  }

  void move(double step) {
    low += step;
    high += step;
  }

  double low, high;
};

// The bounding box in the source of output pixel (0, 0), and the bounds of all its line.
struct Footprint {
  Extent x, y;
  RowBounds line;
};

Footprint PixelFootprint(const GeometryJob& job) {
  const auto extent = [](double origin, double across, double down) {
    return Extent{origin + std::min(across, 0.0) + std::min(down, 0.0),
                  origin + std::max(across, 0.0) + std::max(down, 0.0)};
  };
  const AffineMap& map = job.map;
  const Extent line = extent(map.ty, job.out.width * map.c, map.d);
  return {extent(map.tx, map.a, map.b), extent(map.ty, map.c, map.d), {line.low, line.high}};
}

Footprint WindowFootprint(const GeometryJob& job, int radius) {
  const auto extent = [radius](double origin) {
    return Extent{origin - (radius + 1.00001), origin + (radius + 1.99999)};
  };
  const Extent y = extent(job.map.ty);
  const double slope = job.out.width * job.map.c;
  return {extent(job.map.tx), y, {y.low + std::min(slope, 0.0), y.high + std::max(slope, 0.0)}};
}

struct Box {
  bool empty() const { return columns.empty() || rows.empty(); }
  uint64_t area() const { return columns.size() * rows.size(); }
  uint64_t steps() const { return kBoxSteps + (empty() ? 0 : area() + kPixelSteps * rows.size()); }

  Interval columns, rows;
};

template <class P>
P AverageOf(const SourceWindow& source, const Box& box) {
  using Sum = std::conditional_t<std::is_floating_point_v<P>, float, uint64_t>;
  Sum sum = 0;
  for (int64_t y = box.rows.begin; y < box.rows.end; ++y) {
    for (const P pixel : Pixels<P>(source.line(y)).subspan(box.columns.begin, box.columns.size())) sum += pixel;
  }
  return static_cast<P>(sum / static_cast<Sum>(box.area()));
}

uint64_t CountSetBits(const SourceWindow& source, const Box& box) {
  uint64_t count = 0;
  ForEachRunWord(box.columns.size(), box.columns.begin, [&](size_t word, uint32_t mask) {
    for (int64_t y = box.rows.begin; y < box.rows.end; ++y)
      count += std::popcount(Pixels<uint32_t>(source.line(y))[word] & mask);
  });
  return count;
}

// It takes seven eighths of the bits to set one.
template <>
Bit AverageOf<Bit>(const SourceWindow& source, const Box& box) {
  return 8 * CountSetBits(source, box) / 7 >= box.area();
}

// A line of runs, read from wherever the last reading ended.
class RunCursor {
 public:
  explicit RunCursor(std::span<const uint32_t> changes) : changes_(changes) {}

  uint64_t countInOddRuns(Interval columns) {
    while (run_ > 0 && changes_[run_ - 1] > columns.begin) --run_;
    uint64_t count = 0;
    for (int64_t x = columns.begin; run_ < changes_.size(); ++run_) {
      const int64_t end = std::clamp<int64_t>(changes_[run_], x, columns.end);
      if (run_ % 2) count += end - x;
      if (end == columns.end) break;
      x = end;
    }
    return count;
  }

 private:
  std::span<const uint32_t> changes_;
  size_t run_ = 0;
};

class BoxAverage : public Resampler {
 public:
  BoxAverage(const GeometryJob& job, const Footprint& footprint)
      : Resampler(job), footprint_(footprint), boxes_(job.out.width) {
    placeColumns();
  }

  RowBounds firstBounds() const override { return footprint_.line; }

  void makeLine(size_t, RowBounds, const SourceWindow& source, Line out) override {
    if (job_.map.b != 0) placeColumns();
    placeRows(source.rows());
    SpendWork(std::transform_reduce(boxes_.begin(), boxes_.end(), uint64_t{0}, std::plus(), std::mem_fn(&Box::steps)));
    if (job_.source.dataClass == DataClass::RunLength) return coverRuns(source, out);
    if (job_.source.dataClass != job_.out.dataClass)
      return cover(source, out, [&](const Box& box) { return CountSetBits(source, box); });
    ForPixelType(job_.out.dataClass,
                 [&]<class P>(P) { storeBoxes<P>(out, [&](const Box& box) { return AverageOf<P>(source, box); }); });
  }

  void step() override {
    footprint_.x.move(job_.map.b);
    footprint_.y.move(job_.map.d);
  }

 private:
  void placeColumns() {
    Extent x = footprint_.x;
    for (Box& box : boxes_) {
      box.columns = x.covered(job_.source.width);
      x.move(job_.map.a);
    }
  }

  void placeRows(Interval window) {
    Extent y = footprint_.y;
    Interval rows = y.covered(job_.source.height).within(window);
    for (Box& box : boxes_) {
      box.rows = rows;
      if (job_.map.c == 0) continue;
      y.move(job_.map.c);
      rows = y.covered(job_.source.height).within(window);
    }
  }

  template <class P, class Average>
  void storeBoxes(Line out, Average average) const {
    StoreRun<P>(out, {0, job_.out.width}, [&, boxes = std::span(boxes_), outside = constant<P>()](size_t x) -> P {
      return boxes[x].empty() ? outside : average(boxes[x]);
    });
  }

  // The end of a bitonal chain: the average of two values, from a count of the pixels that have the second.
  template <class Count>
  void cover(const SourceWindow& source, Line out, Count countSecond) const {
    const auto values = source.band().stripAt(source.rows().begin).values;
    storeBoxes<uint8_t>(out, [&](const Box& box) {
      const uint64_t second = countSecond(box);
      return (values[0] * (box.area() - second) + values[1] * second) / box.area();
    });
  }

  void coverRuns(const SourceWindow& source, Line out) {
    const Interval window = source.rows();
    cursors_.clear();
    for (int64_t y = window.begin; y < window.end; ++y) {
      const auto changes = ReadRunLengthLine(source.band(), y).changes;
      SpendWork(kLineSteps + changes.size());
      cursors_.emplace_back(changes);
    }
    cover(source, out, [&](const Box& box) {
      uint64_t count = 0;
      for (int64_t y = box.rows.begin; y < box.rows.end; ++y)
        count += cursors_[y - window.begin].countInOddRuns(box.columns);
      return count;
    });
  }

  Footprint footprint_;
  Block<Box> boxes_;  // For each pixel of the line.
  Block<RunCursor> cursors_;
};

// The sum is not divided by its weights: the client's factor alone scales it.
class GaussianWindow : public Resampler {
 public:
  GaussianWindow(const GeometryJob& job, const wire::GaussianGeometry& params)
      : Resampler(job),
        params_(params),
        falloff_((params.simple ? -1 : -0.5) / (params.sigma.value() * params.sigma.value())) {}

  RowBounds firstBounds() const override { return WindowFootprint(job_, params_.radius).line; }

  void makeLine(size_t y, RowBounds, const SourceWindow& source, Line out) override {
    const uint64_t side = 2 * params_.radius;
    const uint64_t columns = std::min<uint64_t>(side, job_.source.width),
                   rows = std::min<uint64_t>(side, job_.source.height);
    SpendWork(job_.out.width * (columns * rows + kWeightSteps * (job_.map.c == 0 ? columns : columns + rows)));
    const AffineMap& map = job_.map;
    double u = map.b * static_cast<double>(y) + map.tx, v = map.d * static_cast<double>(y) + map.ty;
    ForNumberType(job_.out.dataClass, [&]<class P>(P) {
      for (size_t x = 0; x < job_.out.width; ++x, u += map.a, v += map.c) {
        if (x == 0 || map.c != 0) weigh(down_, v, source.rows());
        weigh(across_, u, {0, job_.source.width});
        if (across_.taps.empty() || down_.taps.empty()) continue;
        StorePixel(out, x, ClampedPixel<P>(params_.normalize.value() * sum<P>(source), job_.out.levels - 1));
      }
    });
  }

 private:
  // A pixel's weight is the product of those of its row and its column.
  struct Axis {
    Interval taps;
    std::vector<double> weights;
  };

  void weigh(Axis& axis, double center, Interval image) const {
    const int64_t first = Truncate(center - (params_.radius - 1));
    axis.taps = Interval{first, first + 2 * params_.radius}.within(image);
    axis.weights.clear();
    for (int64_t tap = axis.taps.begin; tap < axis.taps.end; ++tap) {
      const double distance = static_cast<double>(tap) - center, exponent = distance * distance * falloff_;
      axis.weights.push_back(params_.simple ? std::exp2(exponent) : std::exp(exponent));
    }
  }

  template <class P>
  double sum(const SourceWindow& source) const {
    double total = 0;
    for (size_t row = 0; row < down_.weights.size(); ++row) {
      const auto pixels = Pixels<P>(source.line(down_.taps.begin + row)).subspan(across_.taps.begin);
      for (size_t x = 0; x < across_.weights.size(); ++x)
        total += pixels[x] * (across_.weights[x] * down_.weights[row]);
    }
    return total;
  }

  const wire::GaussianGeometry params_;
  const double falloff_;
  Axis across_, down_;
};

}  // namespace

std::unique_ptr<Resampler> MakeAntialias(const GeometryJob& job) {
  return std::make_unique<BoxAverage>(job, PixelFootprint(job));
}

std::unique_ptr<Resampler> MakeGaussian(const GeometryJob& job, const wire::GaussianGeometry& params) {
  if (job.out.dataClass == DataClass::Bit)
    return std::make_unique<BoxAverage>(job, WindowFootprint(job, params.radius));
  return std::make_unique<GaussianWindow>(job, params);
}

}  // namespace quorix::xie
