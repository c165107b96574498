// The band structure that the region routines share: writing a region band by band, and the union's sweep.
// Bands that touch never have the same columns, and boxes within a band never touch.

#ifndef QUORIX_SERVER_MI_REGIONS_BANDS_H
#define QUORIX_SERVER_MI_REGIONS_BANDS_H

#include <algorithm>
#include <span>
#include <vector>

#include "include/region.h"

namespace quorix {

// Takes boxes top to bottom and left to right, and keeps the band invariant as it goes.
class BandWriter {
 public:
  explicit BandWriter(size_t room = 0) { boxes_.reserve(room); }

  // Whether the box continues the last band or lies below it.
  bool accepts(BoxRec box) const { return boxes_.empty() || inLastBand(box) || boxes_.back().y2 <= box.y1; }

  void add(BoxRec box) {
    if (!inLastBand(box)) {
      closeBand();
    } else if (BoxRec& last = boxes_.back(); box.x1 <= last.x2) {
      overlapped_ |= box.x1 < last.x2;
      last.x2 = std::max(last.x2, box.x2);
      return;
    }
    boxes_.push_back(box);
  }

  // Bands of a valid region that lie below all added so far, taken as they are.
  void addBands(std::span<const BoxRec> bands);

  // Whether any two of the boxes shared a pixel.
  bool overlapped() const { return overlapped_; }

  RegionRec finish();

 private:
  bool inLastBand(BoxRec box) const {
    return !boxes_.empty() && boxes_.back().y1 == box.y1 && boxes_.back().y2 == box.y2;
  }
  void closeBand();

  std::vector<BoxRec> boxes_;
  size_t previousBand_ = 0;
  size_t currentBand_ = 0;
  bool overlapped_ = false;
};

// Adds `other` to `region`, and tells whether the two shared a pixel. Neither may be empty.
bool UniteBands(RegionRec& region, const RegionRec& other);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_REGIONS_BANDS_H
