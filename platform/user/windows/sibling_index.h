// Finds a window's children by where they lie, in stacking order, so that showing, hiding, moving or destroying one
// window among thousands of siblings costs what the few that it meets cost, not what all of them do.
// Each child carries a key that rises from the top of the stack down; many children are also filed in a grid of cells,
// and those with a caption in a list of their own.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_SIBLING_INDEX_H
#define QUORIX_PLATFORM_USER_WINDOWS_SIBLING_INDEX_H

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/handles.h"

namespace win16 {

struct Window;

// Where a window is filed among its siblings.
struct SiblingPlace {
  uint64_t key = 0;  // Lower is nearer the top.
  RECT cells;        // The cells of the parent's grid that hold the window; empty when none does.
  bool large = false;
};

// A parent's children, by the cells of its client area that they meet. A child that would fill many cells is kept
// in a list of its own, which every search looks through. The cells take their memory from a pool of their own: strewn
// among the other records of thousands of windows, they would slow every walk over those.
struct SiblingGrid {
  std::pmr::unsynchronized_pool_resource pool;
  std::pmr::unordered_map<uint64_t, std::pmr::vector<Window*>> cells{&pool};
  std::pmr::vector<Window*> large{&pool};
};

struct AboveFirst {
  bool operator()(const Window* a, const Window* b) const;
};
// The children with a caption, from the top, for finding the foremost frame among many other windows.
using FrameList = std::set<Window*, AboveFirst>;

// Each follows a change to the parent's list of children or to the child's rectangle or style: after linking,
// restacking, resizing and restyling, before unlinking.
void NoteLinked(Window& child);
void NoteUnlinking(Window& child);
void NoteRestacked(Window& child);
void NoteNewRect(Window& child);
void NoteNewStyle(Window& child, uint32_t previousStyle);

// Visits from the top the children whose rectangles meet `area` (in the parent's client area), with `end` only those
// above it, until `visit` gives false. The visit may not change the tree.
void VisitChildrenMeeting(const Window& parent, const RECT& area, const Window* end,
                          const std::function<bool(Window&)>& visit);
// All of them.
std::vector<Window*> ChildrenMeeting(const Window& parent, const RECT& area, const Window* end = nullptr);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_SIBLING_INDEX_H
