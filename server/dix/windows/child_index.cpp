#include "include/child_index.h"

#include <algorithm>

#include "include/window.h"

namespace quorix {

BoxRec ChildIndex::IndexedBox(const WindowRec& child) { return child.indexedBox; }

void ChildIndex::Unlist(WindowRec& child) { child.listedToSettle = false; }

void ChildIndex::add(WindowRec& child) {
  child.indexedBox = child.borderBox();
  place(child);
}

void ChildIndex::remove(WindowRec& child) {
  lift(child);
  if (std::exchange(child.listedToSettle, false)) std::erase(toSettle_, &child);
}

void ChildIndex::update(WindowRec& child) {
  const BoxRec box = child.borderBox();
  if (box == child.indexedBox) return;
  lift(child);
  child.indexedBox = box;
  place(child);
}

void ChildIndex::noteToSettle(WindowRec& child) {
  if (std::exchange(child.listedToSettle, true)) return;
  toSettle_.push_back(&child);
}

void ChildIndex::forget() {
  for (WindowRec* child : toSettle_) Unlist(*child);
  toSettle_.clear();
  cells_.clear();
  large_.clear();
}

void ChildIndex::place(WindowRec& child) {
  const CellRange range = CellsOf(child.indexedBox);
  if (range.count() > kLargeFromCells) {
    large_.push_back(&child);
    return;
  }
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int column = range.left; column <= range.right; ++column) cells_[CellKey(column, row)].push_back(&child);
  }
}

void ChildIndex::lift(WindowRec& child) {
  const auto take = [&child](std::vector<WindowRec*>& list) {
    const auto found = std::ranges::find(list, &child);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
  };
  const CellRange range = CellsOf(child.indexedBox);
  if (range.count() > kLargeFromCells) {
    take(large_);
    return;
  }
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int column = range.left; column <= range.right; ++column) {
      const auto cell = cells_.find(CellKey(column, row));
      if (cell == cells_.end()) continue;
      take(cell->second);
      if (cell->second.empty()) cells_.erase(cell);
    }
  }
}

}  // namespace quorix
