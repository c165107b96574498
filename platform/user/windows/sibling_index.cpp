#include "platform/user/windows/sibling_index.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "platform/gdi/region.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {
namespace {

// Keys start far from both ends and this far apart, so that a window can go above the top or between two others
// many times before its siblings need new keys.
constexpr uint64_t kKeyGap = uint64_t{1} << 32;
constexpr uint64_t kFirstKey = uint64_t{1} << 62;

// Among fewer children a walk over them all costs less than the grid; the grid goes again below half as many.
constexpr size_t kGridFrom = 32;
constexpr size_t kWalkedFirst = 16;
constexpr int kCellShift = 6;
// A child that would fill more cells than this is listed apart.
constexpr int64_t kLargeCells = 64;

void Relabel(const Window& parent) {
  uint64_t key = kFirstKey;
  for (Window* child : parent.children) {
    child->sibling.key = key;
    key += kKeyGap;
  }
}

// A key between those of the neighbours, when there is room for one.
std::optional<uint64_t> KeyBetween(const Window* above, const Window* below) {
  constexpr uint64_t kLastKey = std::numeric_limits<uint64_t>::max();
  if (!above && !below) return kFirstKey;
  if (!above) return below->sibling.key >= kKeyGap ? std::optional(below->sibling.key - kKeyGap) : std::nullopt;
  const uint64_t top = above->sibling.key;
  if (!below) return top <= kLastKey - kKeyGap ? std::optional(top + kKeyGap) : std::nullopt;
  const uint64_t room = below->sibling.key - top;
  return room >= 2 ? std::optional(top + room / 2) : std::nullopt;
}

void TakeKey(Window& child) {
  const auto& siblings = child.parent->children;
  const Window* above = child.place == siblings.begin() ? nullptr : *std::prev(child.place);
  const auto next = std::next(child.place);
  const Window* below = next == siblings.end() ? nullptr : *next;
  if (const auto key = KeyBetween(above, below)) {
    child.sibling.key = *key;
  } else {
    Relabel(*child.parent);
  }
}

RECT CellsOf(const RECT& rect) {
  if (rect.empty()) return {};
  return {rect.left >> kCellShift, rect.top >> kCellShift, ((rect.right - 1) >> kCellShift) + 1,
          ((rect.bottom - 1) >> kCellShift) + 1};
}

int64_t CountOf(const RECT& cells) { return int64_t{cells.width()} * cells.height(); }

uint64_t CellKey(int x, int y) { return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(y); }

void Drop(std::pmr::vector<Window*>& list, const Window& child) {
  const auto found = std::ranges::find(list, &child);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

void File(SiblingGrid& grid, Window& child) {
  SiblingPlace& place = child.sibling;
  place.cells = CellsOf(child.rect);
  place.large = CountOf(place.cells) > kLargeCells;
  if (place.large) return grid.large.push_back(&child);
  for (int y = place.cells.top; y < place.cells.bottom; ++y) {
    for (int x = place.cells.left; x < place.cells.right; ++x) grid.cells[CellKey(x, y)].push_back(&child);
  }
}

void Unfile(SiblingGrid& grid, Window& child) {
  SiblingPlace& place = child.sibling;
  if (place.large) Drop(grid.large, child);
  const RECT filed = place.large ? RECT{} : place.cells;
  for (int y = filed.top; y < filed.bottom; ++y) {
    for (int x = filed.left; x < filed.right; ++x) {
      const auto cell = grid.cells.find(CellKey(x, y));
      if (cell == grid.cells.end()) continue;
      Drop(cell->second, child);
      if (cell->second.empty()) grid.cells.erase(cell);
    }
  }
  place = {.key = place.key};
}

void BuildGrid(Window& parent) {
  parent.childGrid = std::make_unique<SiblingGrid>();
  SiblingGrid& grid = *parent.childGrid;
  for (Window* child : parent.children) File(grid, *child);
}

bool HasCaption(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

bool AboveFirst::operator()(const Window* a, const Window* b) const { return a->sibling.key < b->sibling.key; }

void NoteLinked(Window& child) {
  TakeKey(child);
  Window& parent = *child.parent;
  if (HasCaption(child.style)) parent.frames.insert(&child);
  if (parent.childGrid) return File(*parent.childGrid, child);
  if (parent.children.size() >= kGridFrom) BuildGrid(parent);
}

void NoteUnlinking(Window& child) {
  Window& parent = *child.parent;
  parent.frames.erase(&child);
  if (!parent.childGrid) return;
  Unfile(*parent.childGrid, child);
  if (parent.children.size() <= kGridFrom / 2) parent.childGrid.reset();
}

void NoteRestacked(Window& child) {
  // The others keep their order whatever keys they get, but this one must leave the list while its key changes.
  FrameList& frames = child.parent->frames;
  const bool framed = frames.erase(&child) != 0;
  TakeKey(child);
  if (framed) frames.insert(&child);
}

void NoteNewStyle(Window& child, uint32_t previousStyle) {
  if (!child.parent || HasCaption(child.style) == HasCaption(previousStyle)) return;
  if (HasCaption(child.style)) {
    child.parent->frames.insert(&child);
  } else {
    child.parent->frames.erase(&child);
  }
}

void NoteNewRect(Window& child) {
  if (!child.parent || !child.parent->childGrid) return;
  const RECT cells = CellsOf(child.rect);
  if (cells == child.sibling.cells && child.sibling.large == (CountOf(cells) > kLargeCells)) return;
  Unfile(*child.parent->childGrid, child);
  File(*child.parent->childGrid, child);
}

void VisitChildrenMeeting(const Window& parent, const RECT& area, const Window* end,
                          const std::function<bool(Window&)>& visit) {
  if (area.empty()) return;
  const auto meets = [&](const Window& child) { return !Intersection(child.rect, area).empty(); };
  const RECT cells = CellsOf(area);
  // Among as many cells as children, looking in each cell costs more than looking at each child.
  const bool looksInCells = parent.childGrid && CountOf(cells) < static_cast<int64_t>(parent.children.size());
  // The top few are walked first: a window on top, or an area that they cover, needs nothing more.
  auto walked = parent.children.begin();
  for (size_t steps = 0; walked != parent.children.end(); ++walked, ++steps) {
    if (*walked == end || (looksInCells && steps == kWalkedFirst)) break;
    if (meets(**walked) && !visit(**walked)) return;
  }
  if (walked == parent.children.end() || *walked == end) return;

  const uint64_t from = (*walked)->sibling.key;
  std::vector<Window*> found;
  const auto take = [&](Window* child) {
    const uint64_t key = child->sibling.key;
    if (key >= from && (!end || key < end->sibling.key) && meets(*child)) found.push_back(child);
  };
  const SiblingGrid& grid = *parent.childGrid;
  std::ranges::for_each(grid.large, take);
  for (int y = cells.top; y < cells.bottom; ++y) {
    for (int x = cells.left; x < cells.right; ++x) {
      const auto cell = grid.cells.find(CellKey(x, y));
      if (cell == grid.cells.end()) continue;
      for (Window* child : cell->second) {
        // A child in several of these cells is taken in the first of them only.
        const RECT& own = child->sibling.cells;
        if (x == std::max(own.left, cells.left) && y == std::max(own.top, cells.top)) take(child);
      }
    }
  }
  std::ranges::sort(found, {}, [](const Window* child) { return child->sibling.key; });
  for (Window* child : found) {
    if (!visit(*child)) return;
  }
}

std::vector<Window*> ChildrenMeeting(const Window& parent, const RECT& area, const Window* end) {
  std::vector<Window*> found;
  VisitChildrenMeeting(parent, area, end, [&](Window& child) {
    found.push_back(&child);
    return true;
  });
  return found;
}

}  // namespace win16
