/*
 * Finds, one row at a time, the stretch of x that a line covers while it sweeps along part of an
 * ellipse. The constructor turns the two end angles into end lines and into the height ranges of
 * the inner edge, the outer edge and the pivoting. arcSpan then joins the crossings of the inner
 * and outer sides. Each side follows its edge where the row is in that edge's range, and otherwise
 * hookX.
 */
#include "server/mi/arcs/sweep_outline.h"

#include "server/mi/arcs/arc_math.h"

namespace quorix {

SweepOutline::EndLine::EndLine(const OffsetEllipse& ellipse, SppPointRec point)
    : centre(point),
      inner(ellipse.onEdge(ArcEdge::Inner, point)),
      outer(ellipse.onEdge(ArcEdge::Outer, point)),
      sloping(inner.y != outer.y) {
  if (!sloping) return;
  m = (inner.x - outer.x) / (inner.y - outer.y);
  b = inner.x - inner.y * m;
}

SweepOutline::SweepOutline(OffsetEllipse& ellipse, double startDegrees, double endDegrees)
    : ellipse_(ellipse),
      right_(ellipse, ellipse.pointAt(startDegrees)),
      left_(ellipse, ellipse.pointAt(endDegrees)),
      tailY_(ellipse.tailEllipseY()),
      centre_{right_.centre.y, left_.centre.y},
      outer_{right_.outer.y, left_.outer.y} {
  // The inner edge may reach its extreme height at the tail instead of at an end. A tail outside
  // the sweep is clamped to an end and so adds nothing.
  const SppPointRec nearestTail = ellipse.pointAtHeight(std::min(std::max(tailY_, centre_.min), centre_.max));
  const auto [low, high] = std::minmax({right_.inner.y, left_.inner.y, ellipse.onEdge(ArcEdge::Inner, nearestTail).y});
  inner_ = {low, high};

  constexpr double kSlack = 0.001;
  // The sign of h2 - w2 decides whether this rises or falls with y, so minmax has to put the two
  // ends in order.
  const auto pivotHeight = [&ellipse](double y) { return y * y * y * (ellipse.h2 - ellipse.w2) / ellipse.h4; };
  const auto [first, last] = std::minmax({pivotHeight(centre_.min), pivotHeight(centre_.max)});
  pivoting_ = {first - kSlack, last + kSlack};
}

bool SweepOutline::isStraightOver(Interval heights) const {
  // The ends of the end lines lie on the edges. The outer edge's two are named, as rounding may have exchanged them.
  return !heights.meets(inner_) && !heights.meets(outer_) && !heights.holds(outer_.min) && !heights.holds(outer_.max) &&
         (ellipse_.isCircle() || !heights.meets(pivoting_));
}

SweptRow SweepOutline::arcSpan(double y) {
  const Crossings in = innerSide(y);
  const Crossings out = outerSide(y);
  // In {2, 7} and out {4, 9} give two stretches, 2 to 4 and 7 to 9. In {2, 2} and out {9, 9} fail
  // the test and give one, 2 to 9.
  if (in.first <= out.first && out.first < in.second && in.second <= out.second) {
    return {{in.first, out.first}, Interval{in.second, out.second}};
  }
  return {{in.first, out.second}};
}

SweepOutline::Crossings SweepOutline::innerSide(double y) {
  if (inner_.holds(y)) return innerXs(y);
  const double hook = hookX(y, true);
  const double end = right_.crosses(y) ? right_.xAt(y) : hook;
  return {std::min(hook, end), end};
}

SweepOutline::Crossings SweepOutline::outerSide(double y) {
  if (outer_.holds(y)) {
    const double x = outerX(y);
    return {x, x};
  }
  const double hook = hookX(y, false);
  return {hook, left_.crosses(y) ? std::max(hook, left_.xAt(y)) : hook};
}

// A search fails only for a row that grazes the edge. The point just below the axis then stands in.
double SweepOutline::edgeX(ArcEdge edge, std::optional<double> ellipseY) const {
  return ellipse_.onEdge(edge, ellipse_.pointAtHeight(ellipseY.value_or(-1.0))).x;
}

double SweepOutline::outerX(double y) {
  if (ellipse_.isCircle()) {
    const double radius = ellipse_.lineWidth * 0.5 + ellipse_.w;
    return Sqrt(radius * radius - y * y);
  }
  if (y == outer_.min) return edgeX(ArcEdge::Outer, centre_.min);
  if (y == outer_.max) return edgeX(ArcEdge::Outer, centre_.max);
  return edgeX(ArcEdge::Outer, ellipse_.ellipseY(ArcEdge::Outer, y, centre_.min, centre_.max));
}

SweepOutline::Crossings SweepOutline::innerXs(double y) {
  if (ellipse_.isCircle()) {
    const double radius = ellipse_.lineWidth * -0.5 + ellipse_.w;
    const double x = Sqrt(radius * radius - y * y);
    // When the line is wider than the circle, the inner edge has passed the centre. With w 3 and
    // line width 10 the radius is -2, and row 0 gets x -2.
    return radius < 0 ? Crossings{-x, -x} : Crossings{x, x};
  }

  // The edge passes a row twice when the tail is part of the sweep.
  std::optional<double> first, second;
  if (centre_.holds(tailY_)) {
    const bool tall = ellipse_.h > ellipse_.w;
    first = ellipse_.ellipseY(ArcEdge::Inner, y, tall ? centre_.min : centre_.max, tailY_);
    second = ellipse_.ellipseY(ArcEdge::Inner, y, tailY_, tall ? centre_.max : centre_.min);
  } else {
    first = ellipse_.ellipseY(ArcEdge::Inner, y, centre_.min, centre_.max);
  }
  Crossings x{edgeX(ArcEdge::Inner, first ? first : second), edgeX(ArcEdge::Inner, second ? second : first)};

  for (const EndLine* end : {&left_, &right_}) {
    if (!end->crosses(y) || end->xAt(y) >= x.first) continue;
    // An end line to the left of the first crossing replaces it and pulls in a second one farther
    // right: {5, 7} with an end line at 3 becomes {3, 3}.
    x.first = end->xAt(y);
    x.second = std::min(x.second, x.first);
  }
  return x;
}

// Where no edge bounds a row, an end line does, or the curve that the sweeping line pivots along.
double SweepOutline::hookX(double y, bool left) const {
  const OffsetEllipse& e = ellipse_;
  if (!e.isCircle() && pivoting_.holds(y)) {
    const double h2mw2 = e.h2 - e.w2;
    const double pivot = miCbrt(e.h4 * y / h2mw2);
    // With h4 the square of h2, this comes to 3 * h2 * y * (h2 - pivot * pivot). While pivot is
    // below h it has the sign of y, so the left side takes the curve above the centre and the
    // right side below it. At y 0 neither does, which avoids dividing by a zero pivot.
    const double bend = pivot * pivot * h2mw2 * pivot - (e.h2 * -2.0 + 3.0 * pivot * pivot) * e.h2 * y;
    if (centre_.holds(pivot) && (left ? bend > 0 : bend < 0)) {
      return (e.h2 * y - h2mw2 * pivot) / (e.h * e.w * pivot) * Sqrt(e.h2 - pivot * pivot);
    }
  }
  const EndLine& own = left ? left_ : right_;
  const EndLine& other = left ? right_ : left_;
  if (own.crosses(y)) return own.xAt(y);
  // The other line is extended past its ends here. A horizontal one has no single x for a row, so
  // the inner edge's x at height 0 stands in.
  return other.sloping ? other.xAt(y) : e.w - e.lineWidth * 0.5;
}

}  // namespace quorix
