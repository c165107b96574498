// Geometry: resamples an image through an affine map, with a constant wherever the map leaves the source.

#include <deque>
#include <utility>

#include "server/xie/elements/geometry/resampler.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// A technique steps along a line by repeated addition or in whole numbers, and so may stray a little from the bounds.
constexpr int64_t kSpareRows = 3;

AffineMap MapOf(const wire::Geometry& raw) {
  return {raw.a.value(), raw.b.value(), raw.c.value(), raw.d.value(), raw.tx.value(), raw.ty.value()};
}

std::unique_ptr<Resampler> MakeResampler(const ElementDefRec& definition, const GeometryJob& job) {
  switch (definition.techniqueAs<GeometryTechnique>()) {
    case GeometryTechnique::Antialias:
      return MakeAntialias(job);
    case GeometryTechnique::Bilinear:
      return MakeBilinear(job);
    case GeometryTechnique::Gaussian:
      return MakeGaussian(job, definition.technique<wire::GaussianGeometry>());
    default:
      return MakeNearestNeighbor(job);
  }
}

class GeometryBand {
 public:
  GeometryBand(ElementRuntimeRec& element, size_t band) : source_(element.open(0, band)), out_(element.output(band)) {
    const auto& raw = element.definition().raw<wire::Geometry>();
    CheckMadeSize(out_.format());
    // Must come before the resampler is made, since its job takes this line for the pixels outside
    // the source.
    background_ = ConstantLine(out_.format(), raw.constant[band].value());
    resampler_ = MakeResampler(element.definition(), {MapOf(raw), source_.band().format(), out_.format(), background_});
    rowStep_ = raw.d.value();
    bounds_ = resampler_->firstBounds();
  }

  void activate() {
    const Interval image{0, source_.band().format().height};
    // A return for want of source lines leaves the bounds and the output line as they were, so the
    // next activation tries the same line again.
    while (out_.wantsMore()) {
      const int64_t low = rowAt(bounds_.low), high = rowAt(bounds_.high);
      const int64_t bottom = high + (movesDown() ? resampler_->rowsBelow() : 0);
      const bool meetsImage = bottom >= 0 && low < image.end;
      // Bounds of 10.2 and 11.7 ask for rows 7 to 14, cut to the image.
      const Interval rows = Interval{low - kSpareRows, high + 1 + kSpareRows}.within(image);
      if (meetsImage && !source_.moveTo(rows, movesDown())) return;
      // Techniques may return early or skip pixels, and what they do not store must already be the
      // constant.
      std::ranges::copy(background_, out_.line().begin());
      if (meetsImage) resampler_->makeLine(out_.currentLine(), bounds_, source_, out_.line());
      out_.advance();
      resampler_->step();
      bounds_ = {bounds_.low + rowStep_, bounds_.high + rowStep_};
      // Truncation would take a y of -0.7 for row 0. With d = 0.5 and a first line at -1.2, this
      // flag makes the lines at -0.7 and -0.2 count as row -1, hence background, and the image
      // starts at 0.3. A first line that is itself at -0.7 does read row 0, as the flag starts out
      // false.
      isAboveImage_ = low < 0 && movesDown() && resampler_->waitsForFirstRow();
    }
  }

 private:
  bool movesDown() const { return rowStep_ >= 0; }
  int64_t rowAt(double y) const { return isAboveImage_ && y < 0 ? -1 : Truncate(y); }

  SourceWindow source_;
  OutputBand& out_;
  Block<uint8_t> background_;
  std::unique_ptr<Resampler> resampler_;
  double rowStep_;
  RowBounds bounds_;
  bool isAboveImage_ = false;
};

class Geometry : public ElementRuntimeRec {
 public:
  explicit Geometry(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    for (size_t band = 0; band < definition.bandCount; ++band) {
      // With a single band the mask is not consulted.
      if (definition.bandCount == 1 || Selects(definition.raw<wire::Geometry>().bandMask, band)) {
        bands_.emplace_back(*this, band);
      } else {
        bypassBand(band);
      }
    }
  }

 private:
  void activate() override {
    for (GeometryBand& band : bands_) band.activate();
  }

  // A deque builds each band in place and does not move it as more are added.
  std::deque<GeometryBand> bands_;
};

}  // namespace

bool SourceWindow::moveTo(Interval rows, bool movesDown) {
  // On the way up nothing is let go, because later output lines need the rows above; the window
  // then holds all lines from row 0.
  if (movesDown && rows.begin > firstLine_) {
    SpendWork(lines_.size());
    lines_.erase(lines_.begin(), lines_.begin() + std::min<int64_t>(rows.begin - firstLine_, std::ssize(lines_)));
    firstLine_ = rows.begin;
    band_.releaseBefore(firstLine_);
  }
  // Lines already let go stay so; a repeated call with the same rows finds nothing more to drop.
  if (std::cmp_less(band_.endLine(), rows.end)) return false;
  // Lines are appended without gaps, which line() relies on to find y at y - firstLine_.
  for (int64_t y = firstLine_ + std::ssize(lines_); y < rows.end; ++y) {
    SpendWork(kLineSteps);
    lines_.push_back(band_.line(y));
  }
  // More lines may be held than were asked for, so the techniques go by rows_ and not by what is
  // stored.
  rows_ = {std::max(rows.begin, firstLine_), rows.end};
  return true;
}

ElementRuntime AnalyzeGeometry(ElementDefRec& definition) { return std::make_unique<Geometry>(definition); }

// ANTIALIAS sees from the formats that it ends a chain.
ElementRuntime AnalyzeGeometryChained(ElementDefRec& definition) { return AnalyzeGeometry(definition); }

}  // namespace quorix::xie
