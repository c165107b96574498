#include "server/mi/arcs/arc_chains.h"

#include <array>
#include <bitset>
#include <cmath>
#include <optional>

#include "server/mi/arcs/arc_ends.h"
#include "server/mi/arcs/arc_lengths.h"
#include "server/mi/arcs/arc_math.h"
#include "server/mi/dash_pattern.h"

namespace quorix {
namespace {

SppPointRec PointOn(const wire::Arc& arc, int angle) {
  const double degrees = angle * kDegreesPerUnit;
  return {(miDcos(degrees) + 1.0) * arc.width * 0.5 + arc.x, (1.0 - miDsin(degrees)) * arc.height * 0.5 + arc.y};
}

// Whether the arc at `index` runs on into the next, or the last into the first. A full turn closes on itself instead.
bool RunsOn(std::span<const wire::Arc> arcs, size_t index) {
  const wire::Arc& arc = arcs[index];
  const wire::Arc& next = arcs[(index + 1) % arcs.size()];
  if (arcs.size() == 1 || IsFullTurn(arc) || IsFullTurn(next)) return false;
  const SppPointRec gap = PointOn(arc, arc.angle1 + ExtentOf(arc)) - PointOn(next, next.angle1);
  return std::abs(gap.x) <= kEpsilon && std::abs(gap.y) <= kEpsilon;
}

// The arc after the last break, so that a chain that wraps round the list is drawn in one go.
size_t FirstArc(std::span<const wire::Arc> arcs) {
  for (size_t index = arcs.size(); index-- > 0;) {
    if (!RunsOn(arcs, index)) return (index + 1) % arcs.size();
  }
  return 0;
}

// Which degrees of an ellipse pass near enough to the bounds for a dash there to show.
class DegreesInSight {
 public:
  DegreesInSight(const SpanSink& out, const wire::Arc& arc, const DashMapRec& map, int lineWidth) {
    const double margin = lineWidth * 0.75 + 2;  // Past the corners of a projecting cap.
    const double x = arc.x + arc.width * 0.5;
    const double y = arc.y + arc.height * 0.5;
    for (int degree = 0; degree < DashMapRec::kDegrees; ++degree) {
      const SppPointRec from = map.pointAt(degree), to = map.pointAt(degree + 1);
      const double near = to.x - margin, far = from.x + margin;
      const double low = from.y - margin, high = to.y + margin;
      seen_[degree] = out.reaches(x + near, y - high, x + far, y - low);
      seen_[179 - degree] = out.reaches(x - far, y - high, x - near, y - low);
      seen_[180 + degree] = out.reaches(x - far, y + low, x - near, y + high);
      seen_[359 - degree] = out.reaches(x + near, y + low, x + far, y + high);
    }
  }

  bool any() const { return seen_.any(); }

  bool between(double from, double to) const {
    const double first = NormalAngle(std::min(from, to));
    const auto last = static_cast<int>((first + std::abs(to - from)) / 64);
    for (auto degree = static_cast<int>(first / 64); degree <= last; ++degree) {
      if (seen_[degree % 360]) return true;
    }
    return false;
  }

  // Where the path from an angle toward `end` first comes into sight: the angle itself where it is in sight, or
  // `end` where the path never is.
  double sightFrom(double angle, double end) const {
    const auto seen = [this](int64_t degree) { return seen_[(degree % 360 + 360) % 360]; };
    if (end > angle) {
      for (auto degree = floorToInt(angle / 64); degree * 64.0 < end; ++degree) {
        if (seen(degree)) return std::max(angle, degree * 64.0);
      }
    } else {
      for (auto degree = ceilToInt(angle / 64) - 1; (degree + 1) * 64.0 > end; --degree) {
        if (seen(degree)) return std::min(angle, (degree + 1) * 64.0);
      }
    }
    return end;
  }

 private:
  std::bitset<360> seen_;
};

// How far from a distance along a path the next stretch in sight starts, or the last pixel of the path.
double DistanceToSight(const std::vector<Interval>& inSight, double from, double length) {
  for (const Interval& stretch : inSight) {
    if (stretch.holds(from)) return 0;
    if (stretch.min > from) return stretch.min - from;
  }
  return length - from - 1;
}

// With CapNotLast a thin arc leaves out the pixel at its end: the one nearest the end, of those that the arc adds on
// the near side of the radial through it. A pixel that was there before stays, as does one that a join puts back.
class LastPixel {
 public:
  LastPixel(SpanGroup& out, const wire::Arc& arc) : out_(out) {
    const double degrees = (arc.angle1 + ExtentOf(arc)) * kDegreesPerUnit;
    const double halfWidth = arc.width * 0.5, halfHeight = arc.height * 0.5;
    centre_ = {arc.x + halfWidth, arc.y + halfHeight};
    radial_ = {halfWidth * miDcos(degrees), -halfHeight * miDsin(degrees)};
    end_ = centre_ + radial_;
    // The side of the radial that the arc runs on to at its end.
    const SppPointRec ahead{-halfWidth * miDsin(degrees), -halfHeight * miDcos(degrees)};
    aheadSide_ = (ExtentOf(arc) > 0 ? 1 : -1) * Cross(radial_, ahead);
    out_.gaps();
    for (size_t nth = 0; nth < kCandidates; ++nth) {
      const auto [x, y] = candidate(nth);
      held_[nth] = out_.holds(y, x, x + 1);
    }
  }

  void leaveOut() {
    out_.gaps();
    std::optional<size_t> last;
    double closest = 2;
    for (size_t nth = 0; nth < kCandidates; ++nth) {
      const auto [x, y] = candidate(nth);
      const bool behind = Cross(radial_, SppPointRec{x - centre_.x, y - centre_.y}) * aheadSide_ <= 0;
      if (const double distance = std::hypot(x - end_.x, y - end_.y);
          !held_[nth] && behind && out_.holds(y, x, x + 1) && distance < closest) {
        last = nth;
        closest = distance;
      }
    }
    if (last) out_.removePixel(candidate(*last).x, candidate(*last).y);
  }

 private:
  static constexpr size_t kCandidates = 9;

  static double Cross(SppPointRec a, SppPointRec b) { return a.x * b.y - a.y * b.x; }

  struct Pixel {
    int x, y;
  };
  Pixel candidate(size_t nth) const {
    return {static_cast<int>(std::lround(end_.x)) + static_cast<int>(nth % 3) - 1,
            static_cast<int>(std::lround(end_.y)) + static_cast<int>(nth / 3) - 1};
  }

  SpanGroup& out_;
  SppPointRec centre_, end_, radial_;
  double aheadSide_;
  std::bitset<kCandidates> held_;
};

enum class DashPhase { Even, Odd };

constexpr size_t PhaseIndex(DashPhase phase) { return phase == DashPhase::Even ? 0 : 1; }

// An arc, or one dash or gap of it.
struct Piece {
  ArcPiece arc;
  DashPhase phase;
};

struct EndPieces {
  Piece first, last;
};

// What the dashes of one phase draw. The bodies are kept apart from the rest, since an arc may take a pixel back from
// the bodies but not from a cap, a join or an earlier chain.
struct PhaseGroups {
  PhaseGroups(BoxRec bounds, int lineWidth, uint8_t capStyle)
      : bodies(bounds), ends(bounds), caps(ends, lineWidth, capStyle) {}
  PhaseGroups(const PhaseGroups&) = delete;
  PhaseGroups& operator=(const PhaseGroups&) = delete;

  bool isFull() const { return bodies.full() || ends.full(); }

  SpanGroup bodies, ends;
  ArcCaps caps;
};

// Draws the even dashes in the foreground, and those of a double dash's odd phase too, in the background unless the
// fill is a tile or an opaque stipple. A solid line is one even dash.
class ChainPainter {
 public:
  ChainPainter(DrawableRec& drawable, GCRec& gc)
      : drawable_(drawable),
        gc_(gc),
        lineWidth_(std::max<int>(gc.lineWidth, 1)),
        doubled_(gc.lineStyle == LineDoubleDash),
        dashStart_(gc),
        dash_(gc),
        groups_{
            {{DrawableBounds(drawable), lineWidth_, gc.capStyle}, {DrawableBounds(drawable), lineWidth_, gc.capStyle}}},
        foreground_(drawable, gc),
        apart_(ShowsDoubleDrawing(gc.alu) || doubled_) {
    if (gc.lineStyle != LineSolid) dashStart_.cursor.miStepDash(gc.dashOffset);
  }

  void draw(std::span<const wire::Arc> arcs) {
    const size_t start = FirstArc(arcs);
    std::optional<EndPieces> chain;
    for (size_t count = 0; count < arcs.size() && !isFinished(); ++count) {
      const size_t index = (start + count) % arcs.size();
      const wire::Arc& arc = arcs[index];
      const bool runsOn = RunsOn(arcs, index);
      if (!chain) dash_ = dashStart_;

      // By the phase that the arc may end in.
      std::array<std::optional<LastPixel>, 2> last;
      for (const DashPhase phase : {DashPhase::Even, DashPhase::Odd}) {
        PhaseGroups& groups = in(phase);
        if (leavesOutLast(arc) && isInked(phase))
          last[PhaseIndex(phase)].emplace(IsFlat(arc) ? groups.ends : groups.bodies, arc);
      }
      const EndPieces pieces = gc_.lineStyle == LineSolid ? drawSolid(arc) : drawDashes(arc, !chain && !runsOn);
      if (std::optional<LastPixel>& pixel = last[PhaseIndex(pieces.last.phase)]) pixel->leaveOut();
      if (chain) link(chain->last, pieces.first);
      chain = {chain ? chain->first : pieces.first, pieces.last};
      if (runsOn) continue;
      capChain(*chain, IsFullTurn(arc));
      endChain();
      chain.reset();
    }
    if (chain) link(chain->last, chain->first);
    endChain();
    fillChains();
  }

 private:
  DashPhase dashPhase() const { return dash_.cursor.inGap() ? DashPhase::Odd : DashPhase::Even; }
  bool isFinished() const { return isFull() && !apart_; }
  bool leavesOutLast(const wire::Arc& arc) const {
    return gc_.lineWidth == 0 && gc_.capStyle == CapNotLast && arc.angle2 != 0 && !IsFullTurn(arc);
  }
  bool isInked(DashPhase phase) const { return doubled_ || phase == DashPhase::Even; }
  PhaseGroups& in(DashPhase phase) { return groups_[PhaseIndex(phase)]; }
  const PhaseGroups& in(DashPhase phase) const { return groups_[PhaseIndex(phase)]; }
  bool adds(DashPhase phase) const { return isInked(phase) && !in(phase).isFull(); }
  // Whether nothing more can be added.
  bool isFull() const { return !adds(DashPhase::Even) && !adds(DashPhase::Odd); }

  EndPieces drawSolid(const wire::Arc& arc) {
    const Piece whole{arc, DashPhase::Even};
    drawBody(whole);
    return {whole, whole};
  }

  // The caps at the arc's own two ends are the chain's affair. Nothing depends on the dashes of an arc that is `alone`.
  EndPieces drawDashes(const wire::Arc& arc, bool alone) {
    EndPieces pieces{{arc, dashPhase()}, {arc, dashPhase()}};
    // An arc of no extent lies in one dash, which gives it the caps at both its ends; in a gap of an on-off line it
    // has none, as a line of no length has none.
    if (arc.angle2 == 0) {
      drawBody(pieces.last);
      return pieces;
    }
    if (IsFlat(arc)) return drawFlatDashes(arc, alone, pieces);
    const DashMapRec map(arc.width, arc.height);
    const DegreesInSight inSight(in(DashPhase::Even).bodies, arc, map, lineWidth_);
    if (alone && !inSight.any()) return pieces;

    // Each dash ends where its length along the path runs out. A clockwise arc is measured in the mirror image.
    const double start = NormalAngle(arc.angle1);
    const double end = start + ExtentOf(arc);
    const auto mirrored = [clockwise = end < start](double angle) { return clockwise ? kFullTurn - angle : angle; };
    const double origin = map.angleToLength(mirrored(start));
    const double length = map.angleToLength(mirrored(end)) - origin;
    double toAngle = start;
    for (double from = 0; from < length && !(alone && isFull());) {
      // The dashes out of sight, or all where no more can show, are stepped over whole, but for the first and the
      // last, which the chain's joins and caps take.
      const double sight = isFull() ? end : inSight.sightFrom(toAngle, end);
      if (from > 0 && sight != toAngle) {
        const double sightFrom = sight == end ? length : map.angleToLength(mirrored(sight)) - origin;
        const double before = from;
        for (; from + dash_.remaining() < sightFrom && from + dash_.remaining() < length; dash_.next()) {
          from += dash_.remaining();
        }
        if (from != before) toAngle = mirrored(map.lengthToAngle(origin + from));
      }
      const double reach = from + dash_.remaining();
      const double to = std::min(reach, length);
      const double fromAngle = toAngle;
      // Rounding may not carry a dash that ends a hair short of the arc's end past it.
      toAngle = to == length ? end : mirrored(map.lengthToAngle(origin + to));
      if ((toAngle - end) * (end - start) > 0) toAngle = end;
      pieces.last.arc = ArcPiece(arc, NormalAngle(fromAngle), toAngle - fromAngle);
      pieces.last.phase = dashPhase();
      if (from == 0) pieces.first = pieces.last;
      if (inSight.between(fromAngle, toAngle)) drawDash(pieces.last, from != 0, to != length);
      if (reach > length) {
        dash_.reach(dash_.cursor.length() - dash_.remaining() + (length - from));
      } else {
        dash_.next();
      }
      from = to;
    }
    return pieces;
  }

  // Along a flat arc each dash is as long as the list says, to the pixel, as along a straight line.
  EndPieces drawFlatDashes(const wire::Arc& arc, bool alone, EndPieces pieces) {
    const FlatPath path(arc);
    const std::vector<Interval> inSight = path.inSight(in(DashPhase::Even).bodies, lineWidth_);
    if (alone && inSight.empty()) return pieces;
    pieces.first.arc = path.firstLeg();
    pieces.last.arc = path.lastLeg();
    // A whole step keeps the part of a pixel that the place carries, so the dashes out of sight can be stepped over
    // at once.
    for (double from = 0; from < path.length() && !(alone && isFull());) {
      if (const double skip = DistanceToSight(inSight, from, path.length()); skip >= 1) {
        dash_.cursor.miStepDash(static_cast<int64_t>(skip));
        from += std::floor(skip);
        continue;
      }
      const double reach = from + dash_.remaining();
      const double to = std::min(reach, path.length());
      if (from == 0) pieces.first.phase = dashPhase();
      pieces.last.phase = dashPhase();
      drawFlatDash(path, {from, to}, arc, pieces.last.phase);
      if (reach > path.length()) {
        dash_.reach(dash_.cursor.length() - dash_.remaining() + (path.length() - from));
      } else {
        dash_.next();
      }
      from = to;
    }
    return pieces;
  }

  void drawFlatDash(const FlatPath& path, Interval stretch, const wire::Arc& arc, DashPhase phase) {
    if (!adds(phase)) return;
    PhaseGroups& groups = in(phase);
    path.drawStretch(groups.ends, stretch, lineWidth_, gc_.lineWidth == 0);
    if (doubled_) return;
    if (stretch.min != 0) groups.caps.miArcCap(path.faceAt(stretch.min, lineWidth_, ArcEnd::Start), arc);
    if (stretch.max != path.length()) groups.caps.miArcCap(path.faceAt(stretch.max, lineWidth_, ArcEnd::End), arc);
  }

  void drawDash(const Piece& dash, bool startsWithin, bool endsWithin) {
    drawBody(dash);
    if (doubled_) return;
    if (startsWithin) cap(dash, ArcEnd::Start);
    if (endsWithin) cap(dash, ArcEnd::End);
  }

  void drawBody(const Piece& piece) {
    if (!adds(piece.phase)) return;
    PhaseGroups& groups = in(piece.phase);
    if (IsFlat(piece.arc) && gc_.lineWidth == 0) return drawThinFlatArc(groups.ends, piece.arc);
    if (IsFlat(piece.arc)) return drawZeroArc(groups.ends, piece.arc, lineWidth_);
    drawArc(groups.bodies, piece.arc, lineWidth_, Intersection(groups.bodies.knownGaps(), groups.ends.knownGaps()));
  }

  void cap(const Piece& piece, ArcEnd end) {
    if (adds(piece.phase)) in(piece.phase).caps.miArcCap(piece.arc, end);
  }

  // A join between dashes of both phases takes the foreground.
  void link(const Piece& before, const Piece& after) {
    if (!isInked(before.phase) || !isInked(after.phase)) {
      cap(before, ArcEnd::End);
      cap(after, ArcEnd::Start);
    } else if (const DashPhase phase = before.phase == after.phase ? after.phase : DashPhase::Even; adds(phase)) {
      miArcJoin(in(phase).ends, before.arc, after.arc, lineWidth_, gc_.joinStyle);
    }
  }

  // Where the dashes of a whole turn meet again, a double dash has a butt join.
  void capChain(const EndPieces& chain, bool fullTurn) {
    if (!fullTurn || (!doubled_ && chain.first.phase != chain.last.phase)) cap(chain.first, ArcEnd::Start);
    if (!fullTurn || !isInked(chain.first.phase)) cap(chain.last, ArcEnd::End);
  }

  // Chains are drawn apart only where that shows: where a pixel drawn twice shows, and for a double dash, whose even
  // dashes take the pixels they share with the odd ones of their own chain but not those of a later chain. Otherwise
  // each skips what those before it cover.
  void endChain() {
    for (PhaseGroups& groups : groups_) groups.ends.absorb(groups.bodies);
    if (apart_) fillChains();
  }

  // The odd dashes first, so that the even ones take the pixels that both reach; where the function reads what it
  // draws over, the odd ones leave those out, as a chain is one shape, whose pixels are drawn once.
  void fillChains() {
    SpanGroup &even = in(DashPhase::Even).ends, &odd = in(DashPhase::Odd).ends;
    if (!odd.empty()) {
      if (ShowsDrawingOver(gc_.alu)) odd.leaveOut(even);
      if (gc_.fillStyle != FillTiled && gc_.fillStyle != FillOpaqueStippled) foreground_.set(gc_.bgPixel);
      odd.fill(drawable_, gc_);
      foreground_.restore();
    }
    even.fill(drawable_, gc_);
  }

  DrawableRec& drawable_;
  GCRec& gc_;
  const int lineWidth_;
  const bool doubled_;
  DashPlace dashStart_, dash_;
  std::array<PhaseGroups, 2> groups_;  // Even, then odd.
  ForegroundSwitch foreground_;
  const bool apart_;
};

}  // namespace

void DrawArcChains(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs) {
  ChainPainter(drawable, gc).draw(arcs);
}

}  // namespace quorix
