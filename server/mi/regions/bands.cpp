/*
 * Builds a region's box list band by band, merging each finished band into the one above where it
 * can. Two indices mark where the last two bands start, and the newest stays open until a box of
 * another band, addBands or finish closes it. finish hands the boxes over, so it comes last.
 */
#include "server/mi/regions/bands.h"

#include <utility>

namespace quorix {
namespace {

bool SameColumns(BoxRec a, BoxRec b) { return a.x1 == b.x1 && a.x2 == b.x2; }

BoxRec ExtentsOf(std::span<const BoxRec> boxes) {
  BoxRec extents = boxes.front();
  extents.y2 = boxes.back().y2;
  for (const BoxRec box : boxes) {
    extents.x1 = std::min(extents.x1, box.x1);
    extents.x2 = std::max(extents.x2, box.x2);
  }
  return extents;
}

}  // namespace

// A band that only repeats the one above it makes that one taller.
void BandWriter::closeBand() {
  const auto previous = std::span(boxes_).subspan(previousBand_, currentBand_ - previousBand_);
  const auto current = std::span(boxes_).subspan(currentBand_);
  if (current.empty()) return;

  // Bands from y 0 to 5 and from 5 to 8 with the same columns become one from 0 to 8. A gap
  // between them prevents that.
  if (!previous.empty() && previous[0].y2 == current[0].y1 && std::ranges::equal(previous, current, SameColumns)) {
    for (BoxRec& box : previous) box.y2 = current[0].y2;
    boxes_.resize(currentBand_);
  } else {
    previousBand_ = std::exchange(currentBand_, boxes_.size());
  }
}

void BandWriter::addBands(std::span<const BoxRec> bands) {
  if (bands.empty()) return;
  // Only the first band can join what came before; the others keep the band invariant among themselves.
  const auto firstBand = std::ranges::find_if(bands, [&](BoxRec box) { return box.y1 != bands[0].y1; });
  std::ranges::for_each(bands.begin(), firstBand, [this](BoxRec box) { add(box); });
  if (firstBand == bands.end()) return;
  closeBand();
  boxes_.insert(boxes_.end(), firstBand, bands.end());
  const auto startOfBandBefore = [this](size_t end) {
    size_t start = end;
    while (start > 0 && boxes_[start - 1].y1 == boxes_[end - 1].y1) --start;
    return start;
  };
  // The insertion bypassed the indices. The last band becomes the open one again, so that later
  // boxes can still extend it or merge with it.
  currentBand_ = startOfBandBefore(boxes_.size());
  previousBand_ = startOfBandBefore(currentBand_);
}

RegionRec BandWriter::finish() {
  constexpr size_t kSmallBlock = 50;
  closeBand();
  if (boxes_.empty()) return {};
  RegionRec region(ExtentsOf(boxes_));
  // A single box is held by the extents alone, with `data` left empty.
  if (boxes_.size() == 1) return region;
  if (boxes_.capacity() > kSmallBlock && boxes_.size() < boxes_.capacity() / 2) boxes_.shrink_to_fit();
  region.data = std::move(boxes_);
  return region;
}

}  // namespace quorix
