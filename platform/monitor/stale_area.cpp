/*
 * Keeps its rectangles apart by cutting an area out of the old pieces before adding it whole.
 * Taking an area collects the overlaps and then makes the same cut.
 */
#include "platform/monitor/stale_area.h"

#include <algorithm>
#include <numeric>

namespace win16 {
namespace {

constexpr size_t kMaxPieces = 256;

}  // namespace

void StaleArea::add(const RECT& area) {
  if (area.empty()) return;
  remove(area);
  pieces_.push_back(area);
}

bool StaleArea::touches(const RECT& area) const {
  return std::ranges::any_of(pieces_, [&](const RECT& piece) { return !IntersectRect(piece, area).empty(); });
}

std::vector<RECT> StaleArea::take(const RECT& area) {
  std::vector<RECT> inside;
  for (const RECT& piece : pieces_) {
    if (const RECT part = IntersectRect(piece, area); !part.empty()) inside.push_back(part);
  }
  remove(area);
  return inside;
}

void StaleArea::remove(const RECT& area) {
  // Merging comes before the cut; done afterwards, it could cover `area` again and overlap what
  // add() puts in.
  if (pieces_.size() > kMaxPieces) pieces_ = {std::accumulate(pieces_.begin(), pieces_.end(), RECT{}, UnionRect)};
  if (!touches(area)) return;
  std::vector<RECT> rest;
  for (const RECT& piece : pieces_) {
    const RECT hole = IntersectRect(piece, area);
    if (hole.empty()) {
      rest.push_back(piece);
      continue;
    }
    // Full-width strips above and below the hole, and the parts beside it. Piece {0, 0, 10, 10}
    // with hole {2, 3, 5, 6} leaves {0, 0, 10, 3}, {0, 3, 2, 6}, {5, 3, 10, 6} and {0, 6, 10, 10}.
    const RECT sides[] = {{piece.left, piece.top, piece.right, hole.top},
                          {piece.left, hole.top, hole.left, hole.bottom},
                          {hole.right, hole.top, piece.right, hole.bottom},
                          {piece.left, hole.bottom, piece.right, piece.bottom}};
    std::ranges::remove_copy_if(sides, std::back_inserter(rest), &RECT::empty);
  }
  pieces_ = std::move(rest);
}

}  // namespace win16
