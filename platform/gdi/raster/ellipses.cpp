// Arcs, chords and pie slices, filled with the brush and outlined with a thin or a wide pen.

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/gdi/raster/pens.h"

namespace win16 {
namespace gdi {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

enum class Closure { Open, Chord, Pie };

Oval OvalIn(const RECT& box) {
  return {{(box.left + box.right) * kSubpixels / 2, (box.top + box.bottom) * kSubpixels / 2},
          box.width() * kSubpixels / 2,
          box.height() * kSubpixels / 2};
}

// The direction of the radial at an angle in degrees, as long as the products of the half planes through the centre
// allow: their coordinates take the rest of 61 bits. Exact on the axes, and midway between them, where the radial
// runs through a corner of the box.
FinePoint RadialAt(const RECT& box, double degrees) {
  const int64_t farthest = std::max({std::abs(box.left), std::abs(box.right), std::abs(box.top), std::abs(box.bottom)});
  const int bits = std::min(52, 61 - static_cast<int>(std::bit_width(static_cast<uint64_t>(farthest * kSubpixels))));
  const int64_t length = int64_t{1} << bits;
  const int64_t width = std::max(box.width(), 1), height = std::max(box.height(), 1);
  if (const double eighths = degrees / 45; eighths == std::floor(eighths)) {
    const int64_t along = length / std::max(width, height);
    const std::array<FinePoint, 8> exact{{{length, 0},
                                          {width * along, -height * along},
                                          {0, -length},
                                          {-width * along, -height * along},
                                          {-length, 0},
                                          {-width * along, height * along},
                                          {0, length},
                                          {width * along, height * along}}};
    return exact[static_cast<size_t>(static_cast<int64_t>(eighths) % 8 + 8) % 8];
  }
  const double radians = degrees * (std::numbers::pi / 180);
  const double x = std::cos(radians) * width, y = -std::sin(radians) * height;
  const double scale = static_cast<double>(length) / std::max(std::abs(x), std::abs(y));
  return {std::llround(x * scale), std::llround(y * scale)};
}

// The part of an ellipse that lies counterclockwise from one radial to another.
struct Curve {
  Curve(const RECT& touched, POINT from, POINT to)
      : box(touched),
        oval(OvalIn(box)),
        start(FinePoint::Of(from) - oval.center),
        end(FinePoint::Of(to) - oval.center),
        whole(Turn(start, end) == 0 && start.x * end.x + start.y * end.y >= 0),
        overHalf(Turn(start, end) < 0),
        halfTurn(Turn(start, end) == 0 && !whole) {}

  // The sweep goes clockwise when it is negative.
  Curve(const RECT& touched, double startAngle, double sweepAngle)
      : box(touched),
        oval(OvalIn(box)),
        start(RadialAt(box, sweepAngle < 0 ? startAngle + sweepAngle : startAngle)),
        end(RadialAt(box, std::max(startAngle, startAngle + sweepAngle))),
        whole(std::abs(sweepAngle) >= 360),
        overHalf(!whole && std::abs(sweepAngle) > 180),
        halfTurn(std::abs(sweepAngle) == 180),
        degrees{{std::min(startAngle, startAngle + sweepAngle), std::max(startAngle, startAngle + sweepAngle)}} {}

  // The radials themselves count.
  bool spans(POINT p) const {
    const FinePoint radial = FinePoint::Of(p) - oval.center;
    const bool pastStart = Turn(start, radial) >= 0, beforeEnd = Turn(radial, end) >= 0;
    return whole || (overHalf ? pastStart || beforeEnd : pastStart && beforeEnd);
  }

  // Angles here are those of the circle that the ellipse is a stretching of.
  double angleOf(FinePoint radial) const {
    return std::atan2(-static_cast<double>(radial.y) * std::max(box.width(), 1),
                      static_cast<double>(radial.x) * std::max(box.height(), 1));
  }

  // Of the start or the end, as given, or from its radial: a radial along an axis gives that axis's angle exactly.
  double degreesAt(bool atStart) const {
    if (degrees) return (*degrees)[atStart ? 0 : 1];
    const FinePoint radial = atStart ? start : end;
    if (radial.y == 0) return radial.x < 0 ? 180 : 0;
    if (radial.x == 0) return radial.y < 0 ? 90 : 270;
    return angleOf(radial) * (180 / std::numbers::pi);
  }

  FinePoint pointAt(double angle) const {
    return {oval.center.x + std::llround(static_cast<double>(oval.radiusX) * std::cos(angle)),
            oval.center.y - std::llround(static_cast<double>(oval.radiusY) * std::sin(angle))};
  }

  RECT box;
  Oval oval;
  FinePoint start, end;
  bool whole, overHalf;
  bool halfTurn;                                 // Its chord is a diameter.
  std::optional<std::array<double, 2>> degrees;  // Of the start and the end, where the curve was given by angles.
};

void PaintAround(const Painter& painter, int y, Run run, Run hole) {
  if (hole.empty()) return painter.span(y, run.left, run.right);
  painter.span(y, run.left, hole.left);
  painter.span(y, hole.right, run.right);
}

// The sides of the convex piece that is the figure itself or, for a figure of over half the ellipse, what it lacks:
// two radials, which run through the centre as a diameter does too.
std::array<HalfPlane, 2> Radials(const Curve& curve) {
  const FinePoint first = curve.overHalf ? curve.end : curve.start, last = curve.overHalf ? curve.start : curve.end;
  return {HalfPlane(curve.oval.center, first), HalfPlane(curve.oval.center, FinePoint{} - last)};
}

// The cosine and sine of an angle in degrees, exact on the axes and at twelfths of a turn, where one of them is a half.
std::pair<double, double> CosSin(double degrees) {
  constexpr double kHalfRoot3 = 0.8660254037844386;
  constexpr std::array kCosines{1.0,  kHalfRoot3,  0.5,  0.0, -0.5, -kHalfRoot3,
                                -1.0, -kHalfRoot3, -0.5, 0.0, 0.5,  kHalfRoot3};
  if (const double twelfths = degrees / 30; twelfths == std::floor(twelfths) && std::abs(twelfths) < 1e6) {
    const auto nth = static_cast<size_t>((static_cast<int64_t>(twelfths) % 12 + 12) % 12);
    return {kCosines[nth], kCosines[(nth + 9) % 12]};
  }
  const double radians = degrees * (std::numbers::pi / 180);
  return {std::cos(radians), std::sin(radians)};
}

// A chord's ends lie anywhere on the ellipse, so they are kept as fine as their coordinates allow, with the products
// of its half plane within 128 bits; the box bounds the pixels it cuts.
FineHalfPlane ChordSide(const Curve& curve) {
  const RECT& box = curve.box;
  const int64_t farthest = std::max({std::abs(box.left), std::abs(box.right), std::abs(box.top), std::abs(box.bottom)});
  const int finer = std::max(0, 53 - static_cast<int>(std::bit_width(static_cast<uint64_t>(farthest))));
  const double scale = std::ldexp(1.0, finer);
  const Oval& oval = curve.oval;
  // The chord runs from the end of the convex part to its start.
  const auto endOf = [&](bool ofStart) {
    const auto [cosine, sine] = CosSin(curve.degreesAt(ofStart != curve.overHalf));
    return FinePoint{(oval.center.x << finer) + std::llround(oval.radiusX * cosine * scale),
                     (oval.center.y << finer) - std::llround(oval.radiusY * sine * scale)};
  };
  const FinePoint from = endOf(false), to = endOf(true);
  return FineHalfPlane(from, to - from, finer);
}

template <typename Cut>
void FillEach(DeviceContext& dc, const Curve& curve, Cut cut) {
  const Painter painter(dc, Rop2Table(dc));
  const RECT rows = Intersection(curve.box, painter.limits());
  for (int y = rows.top; y < rows.bottom; ++y) {
    const Run run = curve.oval.row(y);
    if (curve.overHalf) {
      PaintAround(painter, y, run, cut(run, y));
    } else {
      const Run part = cut(run, y);
      painter.span(y, part.left, part.right);
    }
  }
}

void Fill(DeviceContext& dc, const Curve& curve, Closure closure) {
  if (curve.whole) return FillEach(dc, curve, [](Run run, int) { return run; });
  if (closure == Closure::Pie || curve.halfTurn) {
    const auto sides = Radials(curve);
    return FillEach(dc, curve, [&](Run run, int y) { return sides[1].cut(sides[0].cut(run, y), y); });
  }
  const FineHalfPlane chord = ChordSide(curve);
  FillEach(dc, curve, [&](Run run, int y) { return chord.cut(run, y); });
}

// The one-pixel outline, row by row. Distances from the centre are in half pixels, which makes them whole numbers.
class ThinOutline {
 public:
  explicit ThinOutline(const RECT& box) : box_(box), quarter_(std::hypot(box.width(), box.height()) / 2) {}

  // The row's left part and right part, which never overlap.
  std::array<Run, 2> row(int y) const {
    const int down = std::abs(2 * y - box_.top - box_.bottom), middle = box_.left + box_.right;
    const int outer = reach(down);
    const int inner = down == box_.height() ? box_.width() % 2 : std::min(outer, reach(down + 2) + 2);
    return {Run{(middle - outer) / 2, (middle - inner) / 2 + (inner != 0)},
            Run{(middle + inner) / 2, (middle + outer) / 2 + 1}};
  }

  // How many pixels lie between three o'clock and `p`, going counterclockwise.
  int64_t stepOf(POINT p) const {
    const double x = p.x - (box_.left + box_.right) / 2.0, y = (box_.top + box_.bottom) / 2.0 - p.y;
    const bool steep = std::abs(x) * box_.height() * box_.height() > std::abs(y) * box_.width() * box_.width();
    const double fromLevel = steep ? std::abs(y) : quarter_ - std::abs(x);
    const double fromStart = x >= 0 ? fromLevel : 2 * quarter_ - fromLevel;
    return std::abs(std::llround(y >= 0 ? fromStart : 4 * quarter_ - fromStart));
  }

 private:
  // The outermost pixel of a row: the nearest to the curve across where it is steep, and down where it is flat.
  int reach(int down) const {
    const double farthest = std::max(curveAt(down) + 1, curveAt(std::max(down - 1, 0)));
    return box_.width() - 2 * std::max(0, static_cast<int>(std::ceil((box_.width() - farthest) / 2)));
  }

  double curveAt(double down) const {
    const double height = box_.height();
    return height == 0 ? box_.width() : box_.width() * std::sqrt((height - down) * (height + down)) / height;
  }

  RECT box_;
  double quarter_;
};

template <class Pixel>
void StrokeThin(DeviceContext& dc, const Curve& curve) {
  const PenStrokes strokes(dc);
  const ThinOutline outline(curve.box);
  const int64_t firstStep = strokes.solid() ? 0 : [&] {
    const FinePoint start = curve.pointAt(curve.angleOf(curve.start));
    return outline.stepOf({static_cast<int>(start.x / kSubpixels), static_cast<int>(start.y / kSubpixels)});
  }();
  const RECT covered{curve.box.left, curve.box.top, curve.box.right + 1, curve.box.bottom + 1};
  dc.forEachWritablePart(covered, [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      for (const Run run : outline.row(y)) {
        for (int x = std::max(run.left, part.left); x < std::min(run.right, part.right); ++x) {
          if (!curve.spans({x, y})) continue;
          const int64_t step = strokes.solid() ? 0 : std::abs(outline.stepOf({x, y}) - firstStep);
          strokes.at(step).apply(*dc.surface().at<Pixel>(x, y));
        }
      }
    }
  });
}

void StrokeRing(DeviceContext& dc, const Oval& circle) {
  const Painter painter(dc, Rop2Table(dc), dc.pen->color);
  const int64_t margin = dc.pen->width * kSubpixels / 2;
  const Oval outer{circle.center, circle.radiusX + margin, circle.radiusY + margin};
  const Oval inner{circle.center, circle.radiusX - margin, circle.radiusY - margin};
  const int top = static_cast<int>(FloorDiv(outer.center.y - outer.radiusY, kSubpixels));
  const int bottom = static_cast<int>(CeilDiv(outer.center.y + outer.radiusY, kSubpixels));
  for (int y = std::max(top, painter.limits().top); y < std::min(bottom, painter.limits().bottom); ++y) {
    PaintAround(painter, y, outer.row(y), inner.row(y));
  }
}

// Straight pieces that stay within a sixteenth of a pixel of the curve.
std::vector<FinePoint> Flatten(const Curve& curve) {
  const double first = curve.angleOf(curve.start);
  const double sweep = curve.whole ? kFullTurn : std::fmod(curve.angleOf(curve.end) - first + kFullTurn, kFullTurn);
  const int pieces = 1 + static_cast<int>(sweep * std::sqrt(1 + std::max(curve.box.width(), curve.box.height())));
  std::vector<FinePoint> path;
  for (int nth = 0; nth <= pieces; ++nth) path.push_back(curve.pointAt(first + sweep * nth / pieces));
  return path;
}

// The way back from the curve's end to its start.
std::vector<FinePoint> ClosingPath(const Curve& curve, Closure closure) {
  if (curve.whole || closure == Closure::Open) return {};
  std::vector path = {curve.pointAt(curve.angleOf(curve.end)), curve.pointAt(curve.angleOf(curve.start))};
  if (closure == Closure::Pie) path.insert(path.begin() + 1, curve.oval.center);
  return path;
}

void Stroke(DeviceContext& dc, const Curve& curve, Closure closure) {
  const std::vector<FinePoint> closing = ClosingPath(curve, closure);
  if (!IsWide(*dc.pen.object)) {
    dc.surface().withPixelType([&]<class Pixel>(Pixel) { StrokeThin<Pixel>(dc, curve); });
    const auto nearest = [](int64_t fine) { return static_cast<int>(FloorDiv(fine + kSubpixels / 2, kSubpixels)); };
    std::vector<POINT> corners;
    for (const FinePoint p : closing) corners.push_back({nearest(p.x), nearest(p.y)});
    StrokePath(dc, corners);
  } else if (curve.whole && curve.box.width() == curve.box.height()) {
    StrokeRing(dc, curve.oval);
  } else {
    std::vector<FinePoint> path = Flatten(curve);
    path.insert(path.end(), closing.begin(), closing.end());
    StrokeWide(dc, path);
  }
}

void Draw(DeviceContext& dc, const Curve& curve, Closure closure) {
  if (closure != Closure::Open && dc.brush->kind != Brush::Kind::Null) Fill(dc, curve, closure);
  if (dc.pen->style != PS_NULL) Stroke(dc, curve, closure);
}

bool Draw(HDC hdc, const RECT& box, POINT start, POINT end, Closure closure) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || box.right < box.left || box.bottom < box.top) return false;
  Draw(*dc, Curve(dc->toSurface(box), dc->toSurface(start), dc->toSurface(end)), closure);
  return true;
}

bool DrawByAngle(HDC hdc, const RECT& box, double startAngle, double sweepAngle, Closure closure) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || box.right < box.left || box.bottom < box.top || !std::isfinite(startAngle + sweepAngle)) return false;
  if (sweepAngle != 0) Draw(*dc, Curve(dc->toSurface(box), startAngle, sweepAngle), closure);
  return true;
}

}  // namespace
}  // namespace gdi

bool Arc(HDC hdc, const RECT& box, POINT start, POINT end) { return Draw(hdc, box, start, end, gdi::Closure::Open); }
bool Chord(HDC hdc, const RECT& box, POINT start, POINT end) { return Draw(hdc, box, start, end, gdi::Closure::Chord); }
bool Pie(HDC hdc, const RECT& box, POINT start, POINT end) { return Draw(hdc, box, start, end, gdi::Closure::Pie); }

bool AngleChord(HDC hdc, const RECT& box, double startAngle, double sweepAngle) {
  return DrawByAngle(hdc, box, startAngle, sweepAngle, gdi::Closure::Chord);
}
bool AnglePie(HDC hdc, const RECT& box, double startAngle, double sweepAngle) {
  return DrawByAngle(hdc, box, startAngle, sweepAngle, gdi::Closure::Pie);
}

}  // namespace win16
