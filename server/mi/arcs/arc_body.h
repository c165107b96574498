// One wide arc without its caps and joins, and the faces at its ends that those start from.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_BODY_H
#define QUORIX_SERVER_MI_ARCS_ARC_BODY_H

#include <vector>

#include "server/mi/spans/geometry.h"
#include "server/mi/spans/span_output.h"

namespace quorix {

// The line across one end of an arc, relative to the arc's centre, with y downward.
struct ArcFaceRec {
  SppPointRec clock, centre, counterClock;
};

enum class ArcEnd { Start, End };

// An arc, or a stretch of one. A dash ends where its length runs out, seldom on a whole 64th of a degree, so these
// angles may be fractional. The extent is at most a turn either way.
struct ArcPiece {
  // A whole arc stands for itself.
  constexpr ArcPiece(const wire::Arc& arc) : ArcPiece(arc, arc.angle1, ExtentOf(arc)) {}
  constexpr ArcPiece(const wire::Arc& arc, double angle1, double angle2)
      : x(arc.x), y(arc.y), width(arc.width), height(arc.height), angle1(angle1), angle2(angle2) {}

  bool isFullTurn() const { return std::abs(angle2) == kFullTurn; }

  int16_t x, y;
  uint16_t width, height;
  double angle1, angle2;
};

// An arc of no width or no height is a bar.
constexpr bool IsFlat(const wire::Arc& arc) { return arc.width == 0 || arc.height == 0; }
constexpr bool IsFlat(const ArcPiece& arc) { return arc.width == 0 || arc.height == 0; }

// In all of these the line width is at least 1.

// What lies outside `wanted` may be left out.
void drawArc(SpanGroup& out, const ArcPiece& arc, int lineWidth, BoxRec wanted);
void drawZeroArc(SpanSink& out, const ArcPiece& arc, int lineWidth);
// A flat arc of no line width holds the pixels whose centres lie on its path, as a thin line holds both its ends; a
// wide bar leaves out those on its far end, as a wide line does.
void drawThinFlatArc(SpanSink& out, const ArcPiece& arc);
ArcFaceRec FaceOf(const ArcPiece& arc, int lineWidth, ArcEnd end);

// The path of a flat arc runs to and fro along one line, so its lengths are exact and dashes along it need no
// angles. Distances are measured from the arc's first angle; coordinates are along the line, from the centre.
class FlatPath {
 public:
  explicit FlatPath(const ArcPiece& arc);

  double length() const { return distances_.back(); }
  // The stretches of the path that may show within the bounds, with a line width's room to spare. Sorted.
  std::vector<Interval> inSight(const SpanSink& out, int lineWidth) const;
  // The pieces of the arc up to its first turn and from its last, which run the same way as the arc at its ends.
  ArcPiece firstLeg() const;
  ArcPiece lastLeg() const;

  // A thin stretch holds the pixel on the path's far end, where it reaches, as the arc drawn whole does.
  void drawStretch(SpanSink& out, Interval distances, int lineWidth, bool thin) const;
  // The face across the path where a dash starts or ends, turned the way the path runs there.
  ArcFaceRec faceAt(double distance, int lineWidth, ArcEnd end) const;

 private:
  // The leg that runs on from a distance, or that arrives at it.
  size_t legAt(double distance, ArcEnd end) const;
  double coordinateAt(double distance) const;
  SppPointRec pointAt(double coordinate) const {
    return upright_ ? SppPointRec{0, coordinate} : SppPointRec{coordinate, 0};
  }

  ArcPiece arc_;
  bool upright_;
  // At the start, at each multiple of a quarter turn on the way and at the end.
  std::vector<double> angles_;
  std::vector<double> coordinates_, distances_;
  double farthest_ = 0;  // The first distance at which the path reaches its farthest coordinate.
};

// Whether an arc's whole ellipse, with any caps, may reach into the bounds.
inline bool MayBeSeen(const SpanSink& out, const ArcPiece& arc, int lineWidth) {
  const int margin = lineWidth + 2;
  return out.reaches(arc.x - margin, arc.y - margin, arc.x + arc.width + margin, arc.y + arc.height + margin);
}

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_BODY_H
