// Mitred and bevelled joins: the wedge that two segments leave open on the outside of their turn.

#include <cmath>
#include <numeric>
#include <optional>

#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

// 1 / sin^2(5.5 degrees): the protocol bevels a turn that leaves less than 11 degrees between the segments.
constexpr double kMiterLimitSquared = 108.856472512142;
// A rounded bevel's direction is so fine that it strays from the true side by far less than a pixel's breadth.
constexpr double kBevelScale = 1 << 30;

void TurnOutward(LineFaceRec& face) {
  face.corner = -face.corner;
  face.slope.dx = -face.slope.dx;
  face.slope.dy = -face.slope.dy;
}

// Where the outer sides of the two segments meet. Nothing when that is too far out.
std::optional<SppPointRec> MiterPoint(const LineFaceRec& start, const LineFaceRec& end, int64_t turn, double width) {
  const auto offset = [](const LineFaceRec& face) {
    return face.corner.x * face.slope.dy - face.corner.y * face.slope.dx;
  };
  const double y = (start.slope.dy * offset(end) - end.slope.dy * offset(start)) / turn;
  const LineFaceRec& sloping = start.slope.dy != 0 ? start : end;
  const double x = (y - sloping.corner.y) / sloping.slope.dy * sloping.slope.dx + sloping.corner.x;
  if ((x * x + y * y) * 4.0 > kMiterLimitSquared * (width * width)) return std::nullopt;
  return SppPointRec{x, y};
}

// A face's corner is half a line width along the whole vector that this gives, over the segment's length.
struct Across {
  explicit Across(const LineFaceRec& face)
      : squared(face.slope.dx * face.slope.dx + face.slope.dy * face.slope.dy),
        whole(WholeLength(face.slope.dx, face.slope.dy)),
        length(whole ? static_cast<double>(*whole) : std::sqrt(squared)) {
    const bool turned = face.corner.x * face.slope.dy - face.corner.y * face.slope.dx < 0;
    x = turned ? -face.slope.dy : face.slope.dy;
    y = turned ? face.slope.dx : -face.slope.dx;
  }
  int64_t x, y;
  int64_t squared;
  std::optional<int64_t> whole;
  double length;
};

// The side from one face's corner to the other's. Where the two segments' lengths are whole, or the same, its
// direction is whole too and it is exact; else its direction is rounded.
PolySlopeRec BevelSide(const LineFaceRec& from, const LineFaceRec& to, int width) {
  const Across a(from), b(to);
  if (a.squared == b.squared || (a.whole && b.whole)) {
    // Half a line width over the product of the lengths, times this, runs from one corner to the other.
    const int64_t la = a.squared == b.squared ? 1 : *a.whole;
    const int64_t lb = a.squared == b.squared ? 1 : *b.whole;
    int64_t dx = la * b.x - lb * a.x, dy = la * b.y - lb * a.y;
    if (const int64_t common = std::gcd(dx, dy); common > 1) {
      dx /= common;
      dy /= common;
    }
    constexpr int64_t kLargest = int64_t{1} << 32;
    if (std::abs(dx) < kLargest && std::abs(dy) < kLargest) {
      const __int128 twiceK = static_cast<__int128>(a.x * dy - a.y * dx) * width;
      return {dx, dy, static_cast<double>(twiceK) / (2 * a.length)};
    }
  }
  const SppPointRec run = to.corner - from.corner;
  const double scale = std::max(std::abs(run.x), std::abs(run.y));
  const auto dx = Saturate<int64_t>(kBevelScale * run.x / scale);
  const auto dy = Saturate<int64_t>(kBevelScale * run.y / scale);
  // Through the corner of a face whose length is whole, exactly, as a pixel's centre may lie on it.
  for (const Across* face : {&a, &b}) {
    if (!face->whole) continue;
    const __int128 twiceK = static_cast<__int128>(face->x * dy - face->y * dx) * width;
    return {dx, dy, static_cast<double>(twiceK) / (2 * face->length)};
  }
  return {dx, dy, ((from.corner.x + to.corner.x) * dy - (from.corner.y + to.corner.y) * dx) * 0.5};
}

}  // namespace

void miLineJoin(WidePen& pen, Ink ink, LineFaceRec start, LineFaceRec previousEnd) {
  if (pen.gc().joinStyle == JoinRound) return DrawRoundJoin(pen, ink, start, previousEnd);
  LineFaceRec& end = previousEnd;
  const int64_t turn = end.slope.dx * start.slope.dy - start.slope.dx * end.slope.dy;
  if (turn == 0) return;
  TurnOutward(turn > 0 ? start : end);

  const PolySlopeRec alongEnd{-end.slope.dy, end.slope.dx, 0};
  const PolySlopeRec alongStart{start.slope.dy, -start.slope.dx, 0};
  const auto miter = pen.gc().joinStyle == JoinMiter ? MiterPoint(start, end, turn, pen.width()) : std::nullopt;
  if (miter) {
    const auto outer = [turn](const LineFaceRec& face) { return turn > 0 ? face.slope : face.slope.reversed(); };
    const SppPointRec corners[] = {end.corner, {}, start.corner, *miter};
    const PolySlopeRec sides[] = {alongEnd, alongStart, outer(start), outer(end)};
    FillConvexPiece(pen.in(ink), corners, sides, start.point);
  } else {
    const SppPointRec corners[] = {end.corner, {}, start.corner};
    const PolySlopeRec sides[] = {alongEnd, alongStart, BevelSide(start, end, pen.width())};
    FillConvexPiece(pen.in(ink), corners, sides, start.point);
  }
}

}  // namespace quorix
