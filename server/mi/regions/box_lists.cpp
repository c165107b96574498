// Regions made from boxes that come in any order and may overlap.

#include <algorithm>
#include <utility>

#include "include/region.h"
#include "server/mi/regions/bands.h"

namespace quorix {
namespace {

bool ComesBefore(BoxRec a, BoxRec b) { return std::pair(a.y1, a.x1) < std::pair(b.y1, b.x1); }

// Deals sorted boxes out to as few banded regions as will take them.
std::vector<BandWriter> Scatter(std::span<const BoxRec> boxes) {
  std::vector<BandWriter> piles;
  for (const BoxRec box : boxes) {
    const auto pile = std::ranges::find_if(piles, [box](const BandWriter& writer) { return writer.accepts(box); });
    (pile == piles.end() ? piles.emplace_back() : *pile).add(box);
  }
  return piles;
}

}  // namespace

// Until the region is validated its boxes are all in `data`, and its extents are empty.
void miRegionAppend(RegionRec& destination, const RegionRec& source) {
  if (destination.empty()) {
    destination = source;
  } else if (!source.empty()) {
    if (destination.data.empty()) destination.data.push_back(destination.extents);
    destination.data.insert(destination.data.end(), source.boxes().begin(), source.boxes().end());
    destination.extents = {};
  }
}

bool miRegionValidate(RegionRec& region) {
  if (region.data.empty() || !region.extents.empty()) return false;
  if (!std::ranges::is_sorted(region.data, ComesBefore)) std::ranges::sort(region.data, ComesBefore);

  bool overlapped = false;
  std::vector<RegionRec> parts;
  for (BandWriter& pile : Scatter(region.data)) {
    overlapped |= pile.overlapped();
    parts.push_back(pile.finish());
  }
  while (parts.size() > 1) {
    const size_t half = parts.size() / 2;
    const size_t kept = parts.size() - half;
    for (size_t i = 0; i < half; ++i) overlapped |= UniteBands(parts[i], parts[kept + i]);
    parts.resize(kept);
  }
  region = std::move(parts.front());
  return overlapped;
}

RegionRec miRectsToRegion(std::span<const wire::Rectangle> rectangles) {
  RegionRec region;
  for (const auto [x, y, width, height] : rectangles) {
    miRegionAppend(region, RegionRec(ClampedBox(x, y, x + width, y + height)));
  }
  miRegionValidate(region);
  return region;
}

}  // namespace quorix
