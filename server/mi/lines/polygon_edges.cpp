/*
 * Turns a convex piece's fractional corners and exact sides into rows of pixels. FillConvexPiece
 * walks from the top corner to the lowest both ways round, and miPolyBuildEdge gives each sloping
 * side its whole-number start. miFillPolyHelper then steps the two chains down together, adding a
 * span per row within the sink's bounds. HalfTimesLength and WholeLength do exact arithmetic on
 * lengths.
 */
#include "server/mi/lines/polygon_edges.h"

#include <array>
#include <cmath>

namespace quorix {
namespace {

// The edges down one side of a piece.
class EdgeChain {
 public:
  void add(PolyEdgeRec edge) {
    endAt(edge.y);
    edges_[count_++] = edge;
  }
  // An edge's height is known only once the next one starts, so the last keeps height 0 until this
  // is called with the row below the piece.
  void endAt(int64_t y) {
    if (count_ > 0) edges_[count_ - 1].height = y - edges_[count_ - 1].y;
  }
  std::span<const PolyEdgeRec> edges() const { return std::span(edges_).first(count_); }

 private:
  std::array<PolyEdgeRec, 3> edges_;
  size_t count_ = 0;
};

// False when the chain has run out.
bool LoadEdge(PolyEdgeRec& edge, std::span<const PolyEdgeRec>& chain) {
  // An edge of height 0, whose corners fall between the same two rows, is still handed over; the
  // caller fills nothing and loads the next.
  if (edge.height != 0) return true;
  if (chain.empty()) return false;
  edge = chain.front();
  chain = chain.subspan(1);
  return true;
}

}  // namespace

double HalfTimesLength(int64_t twice, int64_t dx, int64_t dy) {
  if (twice < 0) return -HalfTimesLength(-twice, dx, dy);
  using Wide = unsigned __int128;
  const Wide squared = static_cast<Wide>(twice) * static_cast<Wide>(twice) * static_cast<Wide>(dx * dx + dy * dy);
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(squared)));
  while (static_cast<Wide>(root) * root > squared) --root;
  while (static_cast<Wide>(root + 1) * (root + 1) <= squared) ++root;
  if (static_cast<Wide>(root) * root == squared) return static_cast<double>(root) / 2;
  // With twice = 3 along (1, 1), squared is 18 and root 4, so 2.5 stands for 2.12: both lie
  // between 2 and 3.
  return static_cast<double>(root / 2) + 0.5;
}

std::optional<int64_t> WholeLength(int64_t dx, int64_t dy) {
  const int64_t squared = dx * dx + dy * dy;
  const auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(squared)));
  for (const int64_t near : {root - 1, root, root + 1}) {
    if (near * near == squared) return near;
  }
  return std::nullopt;
}

PolyEdgeRec miPolyBuildEdge(double top, PolySlopeRec slope, DDXPointRec origin, Side side) {
  if (slope.dy < 0) slope = slope.reversed();
  const int64_t y = ceilToInt(top);
  const int64_t xady = ceilToInt(slope.k) + y * slope.dx;
  // The last pixel strictly left of the side; a Left edge starts one further on, so a pixel
  // exactly on the side goes to the piece on its right. With k = 2.5, dx = 1, dy = 2 and top =
  // 0.3, y is 1, xady 4 and x 1, as the side crosses at 1.75. Either way e starts between 1 - dy
  // and 0, as step() needs.
  const int64_t x = CeilDiv(xady, slope.dy) - 1;
  const int64_t excess = xady - x * slope.dy;
  return {
      .y = y + origin.y,
      .x = x + (side == Side::Left ? 1 : 0) + origin.x,
      .stepx = slope.dx / slope.dy,
      .signdx = slope.dx >= 0 ? 1 : -1,
      .e = slope.dx >= 0 ? excess - slope.dy : 1 - excess,
      .dx = std::abs(slope.dx) % slope.dy,
      .dy = slope.dy,
  };
}

void miFillPolyHelper(SpanSink& out, int64_t y, std::span<const PolyEdgeRec> left, std::span<const PolyEdgeRec> right) {
  const BoxRec bounds = out.bounds();
  PolyEdgeRec leftEdge, rightEdge;
  while (y < bounds.y2 && LoadEdge(leftEdge, left) && LoadEdge(rightEdge, right)) {
    const int64_t rows = std::min(leftEdge.height, rightEdge.height);
    leftEdge.height -= rows;
    rightEdge.height -= rows;
    const int64_t end = std::min<int64_t>(y + rows, bounds.y2);

    if (const int64_t unseen = std::min<int64_t>(end, bounds.y1) - y; unseen > 0) {
      leftEdge.skip(unseen);
      rightEdge.skip(unseen);
      y += unseen;
    }
    for (; y < end; ++y) {
      out.add(y, leftEdge.x, rightEdge.x + 1);
      leftEdge.step();
      rightEdge.step();
    }
  }
}

void FillConvexPiece(SpanSink& out, std::span<const SppPointRec> corners, std::span<const PolySlopeRec> sides,
                     DDXPointRec origin) {
  const auto [leftmost, rightmost] = std::ranges::minmax(corners, {}, &SppPointRec::x);
  const auto [topmost, lowest] = std::ranges::minmax_element(corners, {}, &SppPointRec::y);
  constexpr int kSlack = 4;  // A bevel's side has a rounded slope, and strays a little from its corners.
  if (!out.reaches(origin.x + leftmost.x - kSlack, origin.y + topmost->y, origin.x + rightmost.x + kSlack,
                   origin.y + lowest->y + 1)) {
    return;
  }

  const size_t count = corners.size();
  const size_t top = topmost - corners.begin();
  const size_t bottom = lowest - corners.begin();
  const int64_t bottomRow = ceilToInt(lowest->y) + origin.y;
  const auto walkDown = [&](bool forward, Side side) {
    EdgeChain chain;
    for (size_t corner = top; corner != bottom;) {
      const size_t next = (corner + (forward ? 1 : count - 1)) % count;
      // Side i leaves corner i, so going backward from corner 0 of four takes side 3.
      const PolySlopeRec& slope = sides[forward ? corner : next];
      if (slope.dy != 0) chain.add(miPolyBuildEdge(corners[corner].y, slope, origin, side));
      corner = next;
    }
    chain.endAt(bottomRow);
    return chain;
  };

  const PolySlopeRec& arriving = sides[(top + count - 1) % count];
  // Rows count downward, so a turn this way at the top means that the corners run down the right
  // side first. The sides' directions matter here, though miPolyBuildEdge ignores them.
  const bool clockwise = arriving.dy * sides[top].dx <= sides[top].dy * arriving.dx;
  const EdgeChain right = walkDown(clockwise, Side::Right);
  const EdgeChain left = walkDown(!clockwise, Side::Left);
  if (!right.edges().empty()) miFillPolyHelper(out, right.edges().front().y, left.edges(), right.edges());
}

}  // namespace quorix
