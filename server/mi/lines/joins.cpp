// Mitred and bevelled joins: the wedge that two segments leave open on the outside of their turn.

#include <optional>

#include "server/mi/lines/wide_pen.h"

namespace quorix {
namespace {

// 1 / sin^2(5.5 degrees): the protocol bevels a turn that leaves less than 11 degrees between the segments.
constexpr double kMiterLimitSquared = 108.856472512142;
constexpr double kBevelScale = 32767.0;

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

PolySlopeRec BevelSide(SppPointRec from, SppPointRec to) {
  const SppPointRec run = to - from;
  const double scale = std::max(std::abs(run.x), std::abs(run.y));
  const auto dx = Saturate<int64_t>(kBevelScale * run.x / scale);
  const auto dy = Saturate<int64_t>(kBevelScale * run.y / scale);
  return {dx, dy, ((from.x + to.x) * dy - (from.y + to.y) * dx) * 0.5};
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
    const PolySlopeRec sides[] = {alongEnd, alongStart, BevelSide(start.corner, end.corner)};
    FillConvexPiece(pen.in(ink), corners, sides, start.point);
  }
}

}  // namespace quorix
