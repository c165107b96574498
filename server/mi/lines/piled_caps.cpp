#include "server/mi/lines/piled_caps.h"

#include <optional>

namespace quorix {
namespace {

// Fewer dashes are drawn sooner than they are sifted.
constexpr size_t kFewestSifted = 16;
// Rows with fewer than this between them are drawn in one go.
constexpr int kRowsWorthSkipping = 32;

// All that a disc covers on its way from one point to another.
class Capsule {
 public:
  Capsule(SppPointRec from, SppPointRec to, double radius) : radius_(radius) {
    if (to.y < from.y) std::swap(from, to);
    from_ = from;
    run_ = to - from;
    sideDrop_ = radius * run_.x / std::hypot(run_.x, run_.y);
  }

  bool addsTo(const SpanGroup& out, int y) const {
    const auto left = reach(y, -1), right = reach(y, 1);
    return left && right && !out.holds(y, ceilToInt(*left), ceilToInt(*right));
  }

 private:
  // How far a row reaches leftward (-1) or rightward (1): as far as the disc that touches that side nearest the row.
  std::optional<double> reach(int y, int side) const {
    const double best = run_.y != 0 ? (y + side * sideDrop_ - from_.y) / run_.y : side * run_.x > 0;
    const double part = std::clamp(best, 0.0, 1.0);
    const double height = y - (from_.y + part * run_.y);
    const double squared = radius_ * radius_ - height * height;
    if (squared < 0) return std::nullopt;
    return from_.x + part * run_.x + side * std::sqrt(squared);
  }

  SppPointRec from_, run_;
  double radius_;
  double sideDrop_;  // How far below a disc's centre it touches the left side.
};

// Along a row, a dash hides all those on one side of it. So each row needs only a binary search among the dashes.
class Sieve {
 public:
  Sieve(SpanGroup& out, std::span<const DashCentres> dashes, int lineWidth, const std::function<void(size_t)>& draw)
      : out_(out), dashes_(dashes), radius_(lineWidth * 0.5 + 2.0 / lineWidth + 0.001), draw_(draw) {}

  // The ends of both ranges are exclusive.
  void sift(size_t first, size_t end, int top, int bottom) {
    if (first == end) return;
    const Capsule all(dashes_[first].start, dashes_[end - 1].end, radius_);
    for (int y = top; y < bottom; ++y) {
      if (!all.addsTo(out_, y)) continue;
      const int runTop = y;
      int runBottom = y + 1;
      while (++y < std::min(bottom, runBottom + kRowsWorthSkipping)) {
        if (all.addsTo(out_, y)) runBottom = y + 1;
      }
      --y;
      const size_t middle = (first + end) / 2;
      drawRows(middle, runTop, runBottom);
      sift(first, middle, runTop, runBottom);
      sift(middle + 1, end, runTop, runBottom);
    }
  }

 private:
  void drawRows(size_t index, int top, int bottom) {
    {
      const auto narrowed = out_.narrowToRows(top, bottom);
      draw_(index);
    }
    out_.gaps();
  }

  SpanGroup& out_;
  std::span<const DashCentres> dashes_;
  double radius_;  // With room for rounding, and for the pixel that a disc may gain at its top.
  const std::function<void(size_t)>& draw_;
};

}  // namespace

void DrawPiledDashes(SpanGroup& out, std::span<const DashCentres> dashes, int lineWidth,
                     const std::function<void(size_t)>& draw) {
  if (dashes.size() < kFewestSifted) {
    for (size_t index = 0; index < dashes.size(); ++index) draw(index);
    return;
  }
  // Dashes that only come nearer, or only move away, are all hidden by one of these two.
  draw(0);
  draw(dashes.size() - 1);
  const BoxRec gaps = out.gaps();
  Sieve(out, dashes, lineWidth, draw).sift(1, dashes.size() - 1, gaps.y1, gaps.y2);
}

}  // namespace quorix
