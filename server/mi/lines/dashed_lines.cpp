// Dashed polylines. The pattern runs on along the whole path; a vertex is joined only where a dash runs through it.

#include <optional>

#include "server/mi/drawing.h"
#include "server/mi/lines/dashed_segment.h"

namespace quorix {
namespace {

// An end of a segment, and whether the dash there is a gap.
struct DashedEnd {
  Ink ink() const { return inGap ? Ink::Background : Ink::Foreground; }

  LineFaceRec face;
  bool inGap;
};

class DashedPath {
 public:
  DashedPath(WidePen& pen, std::span<const DDXPointRec> path)
      : pen_(pen),
        path_(path),
        dash_(pen.gc()),
        cap_(pen.gc().capStyle),
        closed_(SamePoint(path.front(), path.back())) {
    dash_.cursor.miStepDash(pen.gc().dashOffset);
  }

  void draw() {
    for (size_t i = 1; i < path_.size(); ++i) {
      if (!SamePoint(path_[i - 1], path_[i])) drawSegment(path_[i - 1], path_[i], i + 1 == path_.size());
    }
    if (first_) {
      finishEnds();
    } else {
      drawPoint(path_.back());
    }
  }

 private:
  bool isDrawn(bool inGap) const { return !inGap || pen_.gc().lineStyle == LineDoubleDash; }

  void drawSegment(DDXPointRec from, DDXPointRec to, bool isLast) {
    const bool projecting = cap_ == CapProjecting;
    const bool startsInGap = dash_.cursor.inGap();
    // A closed path's end is free only where the dash it meets again at its start is not drawn.
    const bool endIsFree = !closed_ || (first_ && !isDrawn(first_->inGap));
    // Where on-off dashes end or start right on a vertex, each has its caps there, and no join.
    const bool onOff = pen_.gc().lineStyle == LineOnOffDash;
    const bool startsDash = first_ ? onOff && !startsInGap && !dash_.hasBegun() : !closed_;
    const SegmentFaces faces =
        miWideDashSegment(pen_, dash_, from, to, {projecting && startsDash, projecting && isLast && endIsFree});
    if (onOff && !isLast && !dash_.hasBegun() && dash_.cursor.inGap()) {
      if (projecting) miLineProjectingCap(pen_, faces.end);
      if (cap_ == CapRound) roundCap(Ink::Foreground, faces.end);
    }

    const DashedEnd start{faces.start, startsInGap};
    if (isDrawn(start.inGap)) {
      if (first_ && isDrawn(last_.inGap)) {
        join(start.ink(), start.face, last_.face);
      } else if (cap_ == CapRound && (first_ || !closed_)) {
        roundCap(start.ink(), start.face);
      }
    }
    if (!first_) first_ = start;
    // A dash that has not begun yet leaves the segment's last pixel to the one before.
    last_ = {faces.end, dash_.cursor.inGap() == dash_.hasBegun()};
  }

  // An on-off dash may run so little way either side of a vertex that it covers none of its round join, or of the
  // round cap at its other end: those are whole discs.
  void join(Ink ink, const LineFaceRec& start, const LineFaceRec& previousEnd) {
    const GCRec& gc = pen_.gc();
    if (gc.lineStyle == LineOnOffDash && gc.joinStyle == JoinRound) return DrawDot(pen_, ink, start.point);
    miLineJoin(pen_, ink, start, previousEnd);
  }

  void roundCap(Ink ink, const LineFaceRec& face) {
    if (pen_.gc().lineStyle == LineOnOffDash) return DrawDot(pen_, ink, face.point);
    DrawRoundCap(pen_, ink, face);
  }

  void finishEnds() {
    if (!isDrawn(last_.inGap)) {
      if (!closed_ || first_->inGap) return;
      if (cap_ == CapProjecting) miLineProjectingCap(pen_, first_->face);
      if (cap_ == CapRound) roundCap(Ink::Foreground, first_->face);
    } else if (closed_ && isDrawn(first_->inGap)) {
      join(last_.ink(), first_->face, last_.face);
    } else if (cap_ == CapRound) {
      roundCap(last_.ink(), last_.face);
    }
  }

  void drawPoint(DDXPointRec point) {
    if (!isDrawn(dash_.cursor.inGap())) return;
    const Ink ink = dash_.cursor.inGap() ? Ink::Background : Ink::Foreground;
    const int width = pen_.width();
    const int left = point.x - (width >> 1);
    const int top = point.y - (width >> 1);
    if (cap_ == CapRound) DrawDot(pen_, ink, point);
    if (cap_ == CapProjecting) pen_.in(ink).addBox(ClampedBox(left, top, left + width, top + width));
  }

  WidePen& pen_;
  std::span<const DDXPointRec> path_;
  DashPlace dash_;
  uint8_t cap_;
  bool closed_;
  std::optional<DashedEnd> first_;  // Set once a segment has been drawn.
  DashedEnd last_{};
};

}  // namespace

void DrawDashedPath(WidePen& pen, std::span<const DDXPointRec> path) {
  if (DashesLookSolid(pen.gc())) return DrawSolidPath(pen, path);
  DashedPath(pen, path).draw();
}

void miWideDash(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  if (points.empty()) return;
  const std::vector<DDXPointRec> path = AbsolutePoints(mode, points);
  WidePen pen(drawable, gc, std::max<int>(gc.lineWidth, 1), path.size());
  DrawDashedPath(pen, path);
  pen.finish();
}

}  // namespace quorix
