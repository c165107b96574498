#include "server/mi/arcs/offset_ellipse.h"

#include "server/mi/arcs/arc_math.h"

namespace quorix {

// Finds a root in three stages: over the samples, by bisection, and by secants.
class OffsetEllipse::Search {
 public:
  Search(OffsetEllipse& ellipse, ArcEdge edge, double edgeY, double low, double high)
      : ellipse_(ellipse), edge_(edge), edgeY_(edgeY), low_(low), high_(high) {}

  std::optional<double> run() {
    // An end that lies on the edge exactly is taken as it is: near a cusp of the edge, a root found by rounding
    // steps would land a long way across.
    if (const std::optional<double> end = endOnTheEdge()) return end;
    const int lowCell = cellOf(low_);
    const int highCell = cellOf(high_);
    end0_ = lowCell == highCell ? probe(low_, lowCell) : sample(lowCell + 1);
    if (end0_.miss == 0) return end0_.y;
    end1_ = lowCell == highCell ? probe(high_, highCell) : sample(highCell);
    if (end1_.miss == 0) return end1_.y;

    if (SameSide(end0_, end1_) && (lowCell == highCell || !bracketInEndCell())) return std::nullopt;
    if (!bisect()) return std::nullopt;
    return refine();
  }

 private:
  // Neither stage needs nearly so many, unless rounding keeps it from closing in.
  static constexpr int kMostSteps = 100;

  struct Probe {
    double y, miss;
    int cell;
  };

  static bool SameSide(const Probe& a, const Probe& b) { return (a.miss > 0) == (b.miss > 0); }

  // Where a sharp end of the ellipse turns the inner edge back on itself, the edge may dip below the axis and come
  // back to it just at an end of the range, with no change of side within it.
  std::optional<double> endOnTheEdge() const {
    for (const double y : {low_, high_}) {
      if (probe(y, 0).miss == 0) return y;
    }
    return std::nullopt;
  }

  int cellOf(double y) const { return std::clamp(Saturate<int>(y / ellipse_.h * kCells), 0, kCells); }
  double edgeHeight(double y) const { return ellipse_.onEdge(edge_, ellipse_.pointAtHeight(y)).y; }
  Probe probe(double y, int cell) const { return {y, edgeHeight(y) - edgeY_, cell}; }

  Probe sample(int cell) {
    Samples& samples = edge_ == ArcEdge::Inner ? ellipse_.inner_ : ellipse_.outer_;
    const double y = cell * (1.0 / kCells) * ellipse_.h;
    if (!samples.known[cell]) samples.values[cell] = edgeHeight(y);
    samples.known[cell] = true;
    return {y, samples.values[cell] - edgeY_, cell};
  }

  // The root may lie in the part of a cell between the samples and either end of the range.
  bool bracketInEndCell() {
    if (const Probe low = probe(low_, end0_.cell); !SameSide(low, end0_)) {
      end1_ = end0_;
      end0_ = low;
      return true;
    }
    end0_ = end1_;
    end1_ = probe(high_, end1_.cell);
    return !SameSide(end0_, end1_);
  }

  bool bisect() {
    const double tolerance = std::max(0.1, std::abs((end1_.miss - end0_.miss) * 0.04));
    for (int step = 0; step < kMostSteps && std::abs(end1_.miss) > tolerance; ++step) {
      if (end1_.y == end0_.y || end1_.miss == end0_.miss) return false;
      const bool bySample = end0_.cell + 1 < end1_.cell;
      const Probe middle =
          bySample ? sample((end0_.cell + end1_.cell) / 2) : probe((end0_.y + end1_.y) * 0.5, end0_.cell);
      (SameSide(middle, end0_) ? end0_ : end1_) = middle;
    }
    return true;
  }

  static constexpr double kCloseEnough = 1e-07;

  double refine() {
    const Probe low = end0_, high = end1_;
    for (int step = 0; step < kMostSteps && std::abs(end1_.miss) > kCloseEnough && end1_.miss != end0_.miss; ++step) {
      const double y = end1_.y - (end1_.y - end0_.y) / (end1_.miss - end0_.miss) * end1_.miss;
      const Probe next = probe(std::clamp(y, low_, high_), 0);
      if (next.miss == 0) return next.y;
      (std::abs(end0_.miss) > std::abs(end1_.miss) ? end0_ : end1_) = next;
    }
    return std::abs(end1_.miss) <= kCloseEnough ? end1_.y : closeIn(low, high);
  }

  // Where secants fail to close in, as where the edge's height turns sharply round a sharp end of the ellipse: false
  // position that keeps the root between its ends, halving the weight of an end that stays twice running.
  double closeIn(Probe low, Probe high) const {
    int kept = 0;  // -1 where the high end stayed last time, 1 where the low end did.
    for (int step = 0; step < kMostSteps; ++step) {
      const Probe& best = std::abs(low.miss) < std::abs(high.miss) ? low : high;
      if (std::abs(best.miss) <= kCloseEnough || low.miss == high.miss) return best.y;
      const double y = (low.y * high.miss - high.y * low.miss) / (high.miss - low.miss);
      const Probe next = probe(std::clamp(y, std::min(low.y, high.y), std::max(low.y, high.y)), 0);
      if (next.miss == 0) return next.y;
      if (SameSide(next, low)) {
        low = next;
        if (kept == -1) high.miss *= 0.5;
        kept = -1;
      } else {
        high = next;
        if (kept == 1) low.miss *= 0.5;
        kept = 1;
      }
    }
    return std::abs(low.miss) < std::abs(high.miss) ? low.y : high.y;
  }

  OffsetEllipse& ellipse_;
  ArcEdge edge_;
  double edgeY_, low_, high_;
  Probe end0_{}, end1_{};
};

OffsetEllipse::OffsetEllipse(double halfWidth, double halfHeight, double lineWidth)
    : w(halfWidth), h(halfHeight), lineWidth(lineWidth), w2(w * w), h2(h * h), w4(w2 * w2), h4(h2 * h2) {}

SppPointRec OffsetEllipse::pointAt(double degrees) const {
  const double y = h * miDsin(degrees);
  return {degrees == 45 && isCircle() ? y : w * miDcos(degrees), y};
}

SppPointRec OffsetEllipse::pointAtHeight(double y) const { return {w * Sqrt((h2 - y * y) / h2), y}; }

SppPointRec OffsetEllipse::onEdge(ArcEdge edge, SppPointRec point) const {
  const double normalLength = Sqrt(h4 * (point.x * point.x) + w4 * (point.y * point.y));
  const SppPointRec outward{h2 * lineWidth * point.x / (2 * normalLength),
                            w2 * lineWidth * point.y / (2 * normalLength)};
  return edge == ArcEdge::Outer ? point + outward : point - outward;
}

std::optional<double> OffsetEllipse::ellipseY(ArcEdge edge, double edgeY, double y0, double y1) {
  return Search(*this, edge, edgeY, std::min(y0, y1), std::max(y0, y1)).run();
}

double OffsetEllipse::tailEllipseY() const {
  constexpr double kTwoToTwoThirds = 1.5874010519681994;
  constexpr double kTwoToMinusOneThird = 0.7937005259840997;
  const double reach = lineWidth * w;
  if (isCircle() || (h < w ? reach < 2 * h2 : reach > 2 * h2)) return 0;
  const double scaled = h * reach;
  const double t = (h2 * kTwoToTwoThirds - miCbrt(scaled * scaled)) / (h2 - w2);
  return t > 0 ? std::sqrt(t) * h * kTwoToMinusOneThird : 0;
}

}  // namespace quorix
