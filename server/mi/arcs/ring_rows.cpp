#include "server/mi/arcs/ring_rows.h"

#include <optional>

#include "server/mi/arcs/arc_math.h"
#include "server/mi/spans/ellipse_stepper.h"
#include "server/mi/spans/geometry.h"

namespace quorix {
namespace {

std::vector<ArcSpanRow> miComputeCircleSpans(RingSize size, int first, int last) {
  const int odd = size.height & 1;
  const int innerDiameter = size.width - size.lineWidth;
  auto outer = EllipseStepper::ForCircle(size.width + size.lineWidth, odd);
  auto inner = EllipseStepper::ForCircle(std::max(innerDiameter, 0), odd);
  if (size.hasTopPixel()) outer.step();
  const int firstSplitRow = innerDiameter > 0 ? size.lineWidth - size.hasTopPixel() : INT32_MAX;

  std::vector<ArcSpanRow> rows;
  for (int index = 0; index <= last; ++index) {
    outer.step();
    if (index >= firstSplitRow) inner.step();
    if (index < first) continue;

    const int left = static_cast<int>(odd - outer.x());
    const int right = static_cast<int>(left + outer.width());
    if (index < firstSplitRow) {
      rows.push_back({left, right - left});
      continue;
    }
    const int holeLeft = static_cast<int>(odd - inner.x());
    const int holeRight = static_cast<int>(holeLeft + inner.width());
    rows.push_back({left, holeLeft - left, holeRight, right - holeRight, size.hasTopPixel() && index == firstSplitRow});
  }
  return rows;
}

// Where a row crosses the outer and the inner edge, right of the centre. The points of the ellipse whose normals reach
// the row at half a line width are the roots of a quartic, which splits into two quadratics.
class EdgeSolver {
 public:
  struct Crossings {
    double outer, inner;
  };

  explicit EdgeSolver(RingSize size) : w_(size.width * 0.5), h_(size.height * 0.5), r_(size.lineWidth * 0.5) {
    const double h2 = h_ * h_, h4 = h2 * h2;
    const double d2 = w_ * w_ - h2;
    const double wr = w_ * r_;
    c1_ = wr * h2 / (2.0 * d2);
    c2_ = (h4 - wr * wr) / d2;
    c3_ = h4 / d2;
  }

  // `k` is the row's height above the centre. A row on which rounding hides the outer root keeps the last one found.
  Crossings at(double k) {
    if (h_ > kTall * w_) {
      if (const std::optional<Crossings> side = alongTheSide(k)) return *side;
    }
    const Resolvent cubic = solveCubic(k);
    const double a = Sqrt(2 * cubic.z - c2_);
    const double g = (c3_ - cubic.z) / a * k;
    crossings_.inner = 0;

    bool found = false;
    if (const double b = k - a, d = -4 * (g + cubic.z) + b * b; d >= 0) {
      const double y = (b + std::sqrt(d)) * 0.5;
      found = y >= 0 && y < h_ + kEpsilon;
      if (found) takeRoot(k, y, cubic.innerRoot == InnerRoot::OfFirstPair);
    }
    const double b = a + k;
    double d = -4 * (cubic.z - g) + b * b;
    const bool hidden = d < 0 && !found;
    if (hidden) d = 0;
    if (d >= 0) {
      if (const double y = (b + std::sqrt(d)) * 0.5; y < h_ + kEpsilon) takeRoot(k, y, true);
      // A double root, unless rounding made it one, is where the row touches the inner edge, at the tip of its cusp
      // for one: it is not the outer crossing, which the first pair gave. Rounding leaves it a hair apart.
      constexpr double kDoubleRoot = 1e-12;
      if (const double y = (b - std::sqrt(d)) * 0.5; y >= 0 && (d > kDoubleRoot * b * b || hidden))
        takeRoot(k, y, cubic.innerRoot == InnerRoot::OfSecondPair);
    }
    return crossings_;
  }

  // Along the sides of an ellipse far taller than wide, the quartic's coefficients lose their precision; there the
  // normal all but lies level, so the point of the ellipse whose normal reaches the row at half a line width lies
  // all but on the row, and a few steps find it, starting from where that point lay for the row before. Near the
  // top, where the normal turns up, the steps need not settle, and the quartic keeps those rows.
  std::optional<Crossings> alongTheSide(double k) {
    const auto crossing = [&](double side, double& lastShift) -> std::optional<double> {
      double y = std::clamp(k + lastShift, -h_, h_);
      for (int step = 0; step < kSideSteps; ++step) {
        const double x = w_ * Sqrt(1 - (y / h_) * (y / h_));
        const double across = h_ * h_ * x, up = w_ * w_ * y;
        const double normal = std::sqrt(across * across + up * up);
        if (const double next = std::clamp(k - side * r_ * up / normal, -h_, h_); std::abs(next - y) > kSettled * h_) {
          y = next;
          continue;
        }
        lastShift = y - k;
        return x + side * r_ * across / normal;
      }
      return std::nullopt;
    };
    const std::optional<double> outer = crossing(1, outerShift_), inner = crossing(-1, innerShift_);
    if (!outer || !inner) return std::nullopt;
    return Crossings{*outer, std::max(*inner, 0.0)};
  }

  Crossings atMiddle() const {
    const double h2 = h_ * h_;
    if (r_ >= h_) return {r_ + w_, 0};
    const bool hasTail = c2_ < 0 && c2_ + h2 > 0;
    return {r_ + w_, hasTail ? w_ * Sqrt(1 + c2_ / h2) - Sqrt(r_ * r_ + c2_) : w_ - r_};
  }

 private:
  // With four real roots, which of the two doubtful ones lies on the inner edge.
  enum class InnerRoot { Neither, OfFirstPair, OfSecondPair };

  struct Resolvent {
    double z;
    InnerRoot innerRoot;
  };

  Resolvent solveCubic(double k) const {
    const double n = (k * k + c2_) * (1.0 / 6);
    const double nCube = n * n * n;
    const double v = c1_ * k;
    const double t = v * v + nCube;
    if (t + nCube >= 0) {
      const double d = v * std::sqrt(t + nCube);
      return {miCbrt(t + d) + miCbrt(t - d) + n, InnerRoot::Neither};
    }
    const double sign = (n < 0) == (t < 0) ? -1 : 1;
    const double z = n - 2 * (sign * n) * std::cos(std::acos(std::clamp(-t / (sign * nCube), -1.0, 1.0)) * (1.0 / 3));
    return {z, (z < 0) == (v < 0) ? InnerRoot::OfFirstPair : InnerRoot::OfSecondPair};
  }

  void takeRoot(double k, double y, bool isInner) {
    if (y > h_ - kEpsilon) y = h_;
    const double x = w_ * Sqrt(1 - (y / h_) * (y / h_));
    const double reach = Sqrt(r_ * r_ - (k - y) * (k - y));
    if (isInner) {
      crossings_.inner = x - reach;
    } else {
      crossings_.outer = x + reach;
    }
  }

  // Taller than this many times the width, an ellipse's sides are worked out along them.
  static constexpr double kTall = 16;
  static constexpr int kSideSteps = 16;
  static constexpr double kSettled = 1e-15;

  double w_, h_, r_;
  double c1_, c2_, c3_;
  double outerShift_ = 0, innerShift_ = 0;  // From the row to the point found on it, along each side.
  Crossings crossings_{};
};

ArcSpanRow RowBetween(EdgeSolver::Crossings crossings, double centre) {
  const auto column = [](double x) { return Saturate<int>(ceilToInt(x)); };
  const int left = column(centre - crossings.outer);
  const int right = column(crossings.outer + centre);
  if (crossings.inner <= 0) return {left, right - left};
  const int holeRight = column(crossings.inner + centre);
  return {left, column(centre - crossings.inner) - left, holeRight, right - holeRight};
}

std::vector<ArcSpanRow> miComputeEllipseSpans(RingSize size, int first, int last) {
  EdgeSolver solver(size);
  const double centre = size.width % 2 != 0 ? 0.5 : 0.0;
  const double topHeight = ((size.lineWidth - 1) >> 1) + size.height * 0.5;
  // Where the inner edge tops out, half a line width below the ellipse.
  const int holeRow = size.holeHasTopPixel() ? size.lineWidth - 1 : -1;

  std::vector<ArcSpanRow> rows;
  for (int index = first; index <= last; ++index) {
    const double height = topHeight - index;
    ArcSpanRow row = RowBetween(height > 0 ? solver.at(height) : solver.atMiddle(), centre);
    if (index == holeRow) row = {row.leftX, -row.leftX, 1, -row.leftX, true};
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<ArcSpanRow> ComputeRingRows(RingSize size, int first, int last) {
  return size.width == size.height ? miComputeCircleSpans(size, first, last) : miComputeEllipseSpans(size, first, last);
}

}  // namespace quorix
