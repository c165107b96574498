#include "server/mi/lines/dashed_segment.h"

#include <array>
#include <limits>
#include <vector>

#include "server/mi/lines/piled_caps.h"

namespace quorix {
namespace {

// Dashes are stepped one by one, so that their corners round alike wherever the drawable's edge falls. Only a stretch
// out of sight longer than this is passed in one stride.
constexpr int kLongestSteppedStretch = 1024;
// So many round-capped dashes at most wait to be sifted together.
constexpr size_t kLargestPile = 1024;

// Corners and sides are named for a segment that runs right and down; each side starts at the corner of its name.
enum Place { kTop, kRight, kBottom, kLeft };

struct Quad {
  // Of no length, across the segment's start. `half` runs along the segment for half a line width.
  Quad(const PolySlopeRec& slope, SppPointRec half)
      : corners{{{half.y, -half.x}, {half.y, -half.x}, {-half.y, half.x}, {-half.y, half.x}}},
        sides{{slope, {-slope.dy, slope.dx, 0}, {-slope.dx, -slope.dy, slope.k}, {slope.dy, -slope.dx, 0}}} {}

  void moveStart(SppPointRec by) {
    corners[kTop] = corners[kTop] + by;
    corners[kLeft] = corners[kLeft] + by;
  }

  // The faces' constants are the distance along times the segment's length, given rather than worked out from the
  // corners, so that they are exact.
  void moveEnd(SppPointRec by, double k) {
    corners[kRight] = corners[kRight] + by;
    corners[kBottom] = corners[kBottom] + by;
    sides[kRight].k = k;
  }

  void projectStart(SppPointRec half, double k) {
    moveStart(-half);
    sides[kLeft].k = k;
  }

  void endAsDoes(const Quad& other) {
    corners[kRight] = other.corners[kRight];
    corners[kBottom] = other.corners[kBottom];
    sides[kRight] = other.sides[kRight];
  }

  // The next dash starts where this one ends.
  void startAtEnd() {
    corners[kTop] = corners[kRight];
    corners[kLeft] = corners[kBottom];
    sides[kLeft].k = -sides[kRight].k;
  }

  std::array<SppPointRec, 4> corners;
  std::array<PolySlopeRec, 4> sides;
};

// Distances along a segment.
struct Stretch {
  double from, to;
};

class DashedSegment {
 public:
  DashedSegment(WidePen& pen, DashPlace& place, DDXPointRec from, DDXPointRec to)
      : pen_(pen),
        place_(place),
        dash_(place.cursor),
        shift_(place.beyond),
        begunBefore_(place.hasBegun()),
        from_(from),
        to_(to),
        dx_(to.x - from.x),
        dy_(to.y - from.y),
        length_(LengthOf(dx_, dy_)),
        half_(halfWidthAlong()),
        k_(HalfTimesLength(pen.width(), dx_, dy_)),
        onOff_(pen.gc().lineStyle == LineOnOffDash),
        cap_(onOff_ ? pen.gc().capStyle : CapButt),
        pile_(pen.pile()),
        inSight_(stretchInSight()),
        quad_({dx_, dy_, k_}, half_),
        centre_{static_cast<double>(from.x), static_cast<double>(from.y)},
        remaining_(length_ + shift_) {}

  SegmentFaces draw(Projection project) {
    if (project.start) quad_.projectStart(half_, k_);
    startProjected_ = project.start;
    while (remaining_ > dash_.remaining()) {
      advance(dash_.remaining(), isDrawn());
      dash_.next();
      skipUnseenDashes();
    }
    if (isDrawn()) drawLastDash(project.end);
    drawWaitingDashes();

    moveToEnd();
    const SppPointRec corner{half_.y, -half_.x};
    return {{from_, corner, {dx_, dy_, k_}}, {to_, -corner, {-dx_, -dy_, k_}}};
  }

 private:
  // Exact where it is whole, so that the pattern stays on whole pixels along such segments.
  static double LengthOf(int64_t dx, int64_t dy) {
    const std::optional<int64_t> whole = WholeLength(dx, dy);
    return whole ? static_cast<double>(*whole) : std::hypot(dx, dy);
  }

  // The dash at the end has run on from the cursor's whole place for what is left of the segment.
  void moveToEnd() { place_.reach(dash_.used() + remaining_); }

  SppPointRec halfWidthAlong() const {
    const double half = pen_.width() * 0.5;
    if (dx_ == 0) return {0, dy_ < 0 ? -half : half};
    if (dy_ == 0) return {dx_ < 0 ? -half : half, 0};
    const double ratio = half / length_;
    return {ratio * dx_, ratio * dy_};
  }

  // Where a dash must reach for it, or its caps, to touch the bounds.
  Stretch stretchInSight() const {
    constexpr double kFar = std::numeric_limits<double>::infinity();
    const BoxRec box = pen_.bounds();
    Stretch along{kFar, -kFar}, across = along;
    const auto takeIn = [](Stretch& stretch, double at) {
      stretch = {std::min(stretch.from, at), std::max(stretch.to, at)};
    };
    for (const int x : {box.x1 - from_.x, box.x2 - from_.x}) {
      for (const int y : {box.y1 - from_.y, box.y2 - from_.y}) {
        takeIn(along, (x * dx_ + y * dy_) / length_);
        takeIn(across, (x * dy_ - y * dx_) / length_);
      }
    }
    const double reach = pen_.width() * 0.5 + 2;
    if (box.empty() || across.from > reach || across.to < -reach) return {kFar, kFar};
    const double overhang = cap_ == CapRound || cap_ == CapProjecting ? reach : 2;
    return {along.from - overhang, along.to + overhang};
  }

  double travelled() const { return static_cast<double>(along_) - shift_; }
  // The constant of the face half this far along, less the shift.
  double faceAt(int64_t twice) const {
    if (shift_ == 0) return HalfTimesLength(twice, dx_, dy_);
    return (static_cast<double>(twice) * 0.5 - shift_) * length_;
  }
  SppPointRec centreAt(int64_t along) const { return PointAlong{from_, dx_, dy_, along, shift_}.point(length_); }
  bool isDrawn() const { return !onOff_ || !dash_.inGap(); }
  SpanSink& ink() { return pen_.in(dash_.inGap() ? Ink::Background : Ink::Foreground); }

  // Over a dash, or several unseen ones, that ends within the segment.
  void advance(int64_t distance, bool drawn) {
    const SppPointRec end = centreAt(along_ + distance);
    quad_.moveEnd(end - centre_, faceAt(2 * (along_ + distance)));
    const bool seen = first_ || (travelled() <= inSight_.to && travelled() + distance >= inSight_.from);
    if (drawn && seen) addInnerDash(distance, {centre_, end, along_, along_ + distance});
    remaining_ -= distance;
    along_ += distance;
    centre_ = end;
    quad_.startAtEnd();
    first_ = false;
  }

  void skipUnseenDashes() {
    const bool nothingToAdd = travelled() > inSight_.to || (onOff_ && pen_.hasCoveredAll());
    const double unseen = nothingToAdd ? remaining_ : std::min(inSight_.from - travelled(), remaining_);
    if (unseen <= kLongestSteppedStretch) return;
    const int64_t distance = floorToInt(unseen) - 1;
    dash_.miStepDash(distance);
    advance(distance - dash_.used(), false);
    dash_.setRemaining(dash_.length());
  }

  void addInnerDash(int64_t length, DashCentres centres) {
    if (cap_ == CapProjecting) return addProjectingDash(length);
    if (cap_ != CapRound) return FillConvexPiece(ink(), quad_.corners, quad_.sides, from_);
    if (!pile_ || first_) return drawRoundDash(quad_, centres, !first_);
    if (!DiscReaches(pile_->knownGaps(), centres.start.x, centres.start.y, pen_.width() * 0.5 + length)) return;
    waiting_.push_back(quad_);
    waitingCentres_.push_back(centres);
    if (waiting_.size() == kLargestPile) drawWaitingDashes();
  }

  // Dashes whose caps overlap make one long one, so that no pixel is drawn twice. Where the first dash runs on from
  // the segment before, the caps of the next reach back past its start, and it is left apart.
  void addProjectingDash(int64_t length) {
    Quad dash = quad_;
    dash.moveEnd(half_, faceAt(2 * (along_ + length) + pen_.width()));
    if (first_ && !startProjected_) {
      return FillConvexPiece(ink(), dash.corners, dash.sides, from_);
    }
    if (first_) {
      waiting_.push_back(dash);
    } else if (joinsWaitingDash()) {
      waiting_.back().endAsDoes(dash);
    } else {
      drawWaitingDashes();
      dash.projectStart(half_, -faceAt(2 * along_ - pen_.width()));
      waiting_.push_back(dash);
    }
    waitingEnd_ = travelled() + length;
  }

  bool joinsWaitingDash() const { return !waiting_.empty() && travelled() - waitingEnd_ < pen_.width(); }

  void drawWaitingDashes() {
    if (waiting_.empty()) return;
    if (cap_ == CapRound) {
      DrawPiledDashes(*pile_, waitingCentres_, pen_.width(),
                      [this](size_t index) { drawRoundDash(waiting_[index], waitingCentres_[index], true); });
    } else {
      FillConvexPiece(pen_.in(Ink::Foreground), waiting_.back().corners, waiting_.back().sides, from_);
    }
    waiting_.clear();
    waitingCentres_.clear();
  }

  void drawRoundDash(const Quad& dash, DashCentres centres, bool cappedAtStart) {
    FillConvexPiece(pen_.in(Ink::Foreground), dash.corners, dash.sides, from_);
    // With a cap at each end, what one cap leaves out is the dash's body or the other cap.
    const double length = static_cast<double>(centres.endAlong - centres.startAlong) - (cappedAtStart ? 0 : shift_);
    const bool covered = cappedAtStart || 2 * length >= pen_.width();
    if (cappedAtStart) capStart(dash, from_, centres.startAlong, covered);
    capEnd(dash, centres.endAlong, covered);
  }

  // Reckoned from the segment's end, so that it meets the join exactly.
  void drawLastDash(bool projectEnd) {
    quad_.moveStart({static_cast<double>(-dx_), static_cast<double>(-dy_)});
    quad_.sides[kLeft].k += dx_ * dx_ + dy_ * dy_;
    quad_.endAsDoes(Quad({dx_, dy_, k_}, half_));
    if (projectEnd) quad_.moveEnd(half_, k_);
    const auto squared = static_cast<double>(dx_ * dx_ + dy_ * dy_);
    if (cap_ == CapProjecting && !first_ && projectEnd && joinsWaitingDash()) {
      // Moved to start from the segment's end as well. Where the last dash runs on into the next segment, the cap of
      // the one before may reach past its end, so the two are left apart.
      const Quad& waiting = waiting_.back();
      quad_.corners[kTop] = waiting.corners[kTop] - SppPointRec{static_cast<double>(dx_), static_cast<double>(dy_)};
      quad_.corners[kLeft] = waiting.corners[kLeft] - SppPointRec{static_cast<double>(dx_), static_cast<double>(dy_)};
      quad_.sides[kLeft].k = waiting.sides[kLeft].k + squared;
      waiting_.clear();
    } else if (cap_ == CapProjecting && !first_) {
      quad_.projectStart(half_, squared - faceAt(2 * along_ - pen_.width()));
    }
    FillConvexPiece(ink(), quad_.corners, quad_.sides, to_);
    if (cap_ == CapRound && !first_) capStart(quad_, to_, along_, 2 * remaining_ >= pen_.width());
  }

  void capStart(const Quad& dash, DDXPointRec origin, int64_t along, bool covered) {
    const double k = dash.sides[kLeft].k;
    const SppPointRec corner = dx_ < 0 ? -dash.corners[kLeft] : dash.corners[kTop];
    DrawDashCap(pen_, {origin, corner, {dx_, dy_, dx_ < 0 ? k : -k}}, {from_, dx_, dy_, along, shift_}, covered);
  }

  void capEnd(const Quad& dash, int64_t along, bool covered) {
    const double k = dash.sides[kRight].k;
    const SppPointRec corner = dx_ < 0 ? dash.corners[kBottom] : -dash.corners[kRight];
    DrawDashCap(pen_, {from_, corner, {-dx_, -dy_, dx_ < 0 ? k : -k}}, {from_, dx_, dy_, along, shift_}, covered);
  }

  WidePen& pen_;
  DashPlace& place_;
  DashCursor& dash_;
  // How far the pattern had run past the cursor's whole place at the segment's start. Dashes end a whole number of
  // pixels past that place, so that much short of whole distances along.
  const double shift_;
  const bool begunBefore_;  // Whether the dash at the start runs on from the segment before.
  const DDXPointRec from_, to_;
  const int64_t dx_, dy_;
  const double length_;
  const SppPointRec half_;
  const double k_;
  const bool onOff_;
  const uint8_t cap_;  // Of the ends of dashes within the segment.
  SpanGroup* const pile_;
  const Stretch inSight_;

  Quad quad_;           // The present dash, relative to from_.
  SppPointRec centre_;  // The middle of its start.
  double remaining_;    // From there, or from the cursor's whole place for the first dash, to the segment's end.
  int64_t along_ = 0;   // From the segment's start to there, plus the shift.
  bool first_ = true;
  bool startProjected_ = false;

  // Dashes not yet drawn: a pile of round ones with their centres, or one projecting one and how far along it ends.
  std::vector<Quad> waiting_;
  std::vector<DashCentres> waitingCentres_;
  double waitingEnd_ = 0;
};

}  // namespace

SegmentFaces miWideDashSegment(WidePen& pen, DashPlace& dash, DDXPointRec from, DDXPointRec to, Projection project) {
  return DashedSegment(pen, dash, from, to).draw(project);
}

void miLineProjectingCap(WidePen& pen, const LineFaceRec& start) {
  const SppPointRec half{-start.corner.y, start.corner.x};
  Quad cap(start.slope, half);
  cap.projectStart(half, HalfTimesLength(pen.width(), start.slope.dx, start.slope.dy));
  FillConvexPiece(pen.in(Ink::Foreground), cap.corners, cap.sides, start.point);
}

}  // namespace quorix
