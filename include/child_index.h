// What a window with many children keeps to find some of them without walking them all: a grid of cells over the
// children's border boxes, and the children whose clipping may need settling. Windows whose box spans many cells are
// kept in a list of their own, which every query reads.

#ifndef QUORIX_INCLUDE_CHILD_INDEX_H
#define QUORIX_INCLUDE_CHILD_INDEX_H

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "include/region.h"

namespace quorix {

struct WindowRec;

class ChildIndex {
 public:
  // A parent gets an index at the first of these counts and gives it up below the second; a plain walk is
  // cheaper for a few children.
  static constexpr uint32_t kFromChildren = 48;
  static constexpr uint32_t kUntilChildren = 16;

  // Each child is added once, with its border box at that time.
  void add(WindowRec& child);
  void remove(WindowRec& child);
  // After the child's border box changed.
  void update(WindowRec& child);

  // The children whose border box, as last added or updated, meets `box`, each once and in no particular order.
  template <class Visitor>
  void forEachMeeting(BoxRec box, Visitor visit) const {
    if (box.empty()) return;
    for (WindowRec* child : large_) {
      if (Meets(box, IndexedBox(*child))) visit(*child);
    }
    const CellRange range = CellsOf(box);
    for (int row = range.top; row <= range.bottom; ++row) {
      for (int column = range.left; column <= range.right; ++column) {
        const auto cell = cells_.find(CellKey(column, row));
        if (cell == cells_.end()) continue;
        for (WindowRec* child : cell->second) {
          const BoxRec own = IndexedBox(*child);
          // A child in several cells is reported from the first cell it shares with the box.
          if (!Meets(box, own) || !FirstSharedCell(CellsOf(own), range, column, row)) continue;
          visit(*child);
        }
      }
    }
  }

  // Notes a child that is marked for validation, or is viewable but not yet validated. It stays listed until
  // takeToSettle finds that it no longer is.
  void noteToSettle(WindowRec& child);
  // The listed children that `stillWanted` keeps, in no particular order; the others are dropped.
  template <class Keep>
  std::vector<WindowRec*> takeToSettle(Keep stillWanted) {
    std::vector<WindowRec*> kept;
    for (WindowRec* child : toSettle_) {
      if (stillWanted(*child)) {
        kept.push_back(child);
      } else {
        Unlist(*child);
      }
    }
    toSettle_ = kept;
    return kept;
  }

  // Every child, when the index is given up.
  void forget();

 private:
  static constexpr int kCellShift = 6;        // Cells of 64 by 64.
  static constexpr int kLargeFromCells = 16;  // A box over more cells than this goes to the list of large ones.

  struct CellRange {
    int left = 0, top = 0, right = -1, bottom = -1;
    int count() const { return (right - left + 1) * (bottom - top + 1); }
  };

  static bool Meets(BoxRec a, BoxRec b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }
  static CellRange CellsOf(BoxRec box) {
    if (box.empty()) return {};
    return {box.x1 >> kCellShift, box.y1 >> kCellShift, (box.x2 - 1) >> kCellShift, (box.y2 - 1) >> kCellShift};
  }
  static uint32_t CellKey(int column, int row) {
    return static_cast<uint32_t>(column + 0x8000) << 16 | static_cast<uint32_t>(row + 0x8000);
  }
  static bool FirstSharedCell(CellRange own, CellRange query, int column, int row) {
    return column == std::max(own.left, query.left) && row == std::max(own.top, query.top);
  }
  static BoxRec IndexedBox(const WindowRec& child);
  static void Unlist(WindowRec& child);

  void place(WindowRec& child);
  void lift(WindowRec& child);

  std::unordered_map<uint32_t, std::vector<WindowRec*>> cells_;
  std::vector<WindowRec*> large_;
  std::vector<WindowRec*> toSettle_;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_CHILD_INDEX_H
