// What the Geometry element and its techniques have between them. The element decides when a line can be made and
// whether it is all background; a Resampler makes the others from the source lines that it is shown.

#ifndef QUORIX_SERVER_XIE_ELEMENTS_GEOMETRY_RESAMPLER_H
#define QUORIX_SERVER_XIE_ELEMENTS_GEOMETRY_RESAMPLER_H

#include <memory>

#include "server/xie/engine/memory.h"
#include "server/xie/engine/runtime/bands.h"

namespace quorix::xie {

// From output to source: (a x + b y + tx, c x + d y + ty).
struct AffineMap {
  double a, b, c, d, tx, ty;
};

// Positions are cut off far outside any image, where a width can still be multiplied in without overflow.
inline int64_t Truncate(double position) {
  constexpr double kFarAway = 0x1p40;
  return Saturate<int64_t>(std::clamp(position, -kFarAway, kFarAway));
}

// Rows or columns, from `begin` up to but not including `end`.
struct Interval {
  bool empty() const { return end <= begin; }
  int64_t size() const { return end - begin; }
  bool contains(int64_t position) const { return position >= begin && position < end; }
  Interval within(Interval other) const { return {std::max(begin, other.begin), std::min(end, other.end)}; }

  int64_t begin = 0, end = 0;
};

// The lowest and highest source y that bear on an output line.
struct RowBounds {
  double low, high;
};

// The source lines around those that one output line needs. To a Resampler there are no others.
class SourceWindow {
 public:
  explicit SourceWindow(InputBand& band) : band_(band) {}

  // False while the lines have not all come. Moving down lets go of those above.
  [[nodiscard]] bool moveTo(Interval rows, bool movesDown);

  const InputBand& band() const { return band_; }
  Interval rows() const { return rows_; }
  Bytes line(int64_t y) const { return lines_[y - firstLine_]; }

 private:
  InputBand& band_;
  Interval rows_;
  Block<Bytes> lines_;
  int64_t firstLine_ = 0;
};

// One band's work.
struct GeometryJob {
  AffineMap map;
  const FormatRec& source;
  const FormatRec& out;
  Bytes background;  // A line of the constant.
};

class Resampler {
 public:
  explicit Resampler(const GeometryJob& job) : job_(job) {}
  virtual ~Resampler() = default;

  // For output line 0. They move by d with each line.
  virtual RowBounds firstBounds() const = 0;

  // Whether, on the way down into the image, a line whose bounds lie less than one row above it is still background.
  virtual bool waitsForFirstRow() const { return true; }

  // How many source rows below its high bound a line reads on the way down. A line that reaches row 0 so is made from
  // the image, not the constant.
  virtual int64_t rowsBelow() const { return 0; }

  // `out` holds the background.
  virtual void makeLine(size_t y, RowBounds bounds, const SourceWindow& source, Line out) = 0;

  // Follows every output line, made or not.
  virtual void step() {}

 protected:
  template <class P>
  P constant() const {
    return LoadPixel<P>(job_.background, 0);
  }

  const GeometryJob job_;
};

std::unique_ptr<Resampler> MakeNearestNeighbor(const GeometryJob& job);
std::unique_ptr<Resampler> MakeBilinear(const GeometryJob& job);
// Also for the end of a bitonal chain, whose source is runs or bits and whose output is bytes.
std::unique_ptr<Resampler> MakeAntialias(const GeometryJob& job);
std::unique_ptr<Resampler> MakeGaussian(const GeometryJob& job, const wire::GaussianGeometry& params);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ELEMENTS_GEOMETRY_RESAMPLER_H
