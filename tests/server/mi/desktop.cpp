/*
 * Runs map, unmap, move and raise on a small window tree, so that clipping and exposure can be
 * checked on real pixels. Each goes through change(), which marks windows, makes the alteration,
 * recomputes the subtree from the top down and validates it; handleExposures() then paints from
 * the records left in the windows. Exposed areas gather in a map shared by the whole file and
 * keyed by window address, which TearDown() empties before the windows go.
 */
#include "tests/server/mi/desktop.h"

#include <map>
#include <utility>

#include "server/dix/windows/layout/validation.h"
#include "server/dix/windows/visibility.h"
#include "server/dix/windows/window_tree.h"
#include "server/mi/windows/clip_tree.h"
#include "server/mi/windows/exposures.h"

namespace quorix {
namespace {

std::map<const WindowRec*, RegionRec> exposures;
decltype(ScreenRec::RestoreAreas) restoreAreas;

RegionRec NoteExposed(const WindowRec& window, const RegionRec& region) {
  miUnion(exposures[&window], exposures[&window], Translated(region, -window.x, -window.y));
  return region;
}

void ForEachWindow(WindowRec& top, const std::function<void(WindowRec&)>& visit) {
  TraverseTree(top, [&visit](WindowRec& window) {
    visit(window);
    return Walk::Children;
  });
}

// Reads the parent's position, clip and viewability, so a parent must be up to date before its
// children. An origin of (5, 5) in a parent at (10, 20) gives (15, 25).
void FollowParent(WindowRec& window) {
  const WindowRec& parent = *window.parent;
  window.x = parent.x + window.origin.x;
  window.y = parent.y + window.origin.y;
  window.winSize = Intersection(RegionRec(window.insideBox()), parent.winSize);
  window.borderSize = Intersection(RegionRec(window.borderBox()), parent.winSize);
  window.realized = window.viewable = window.mapped && parent.viewable;
  ReindexWindow(window);
}

void Mark(WindowRec& window) {
  if (window.viewable) AllocValidateRecord(window);
}

}  // namespace

void Desktop::SetUp() {
  MemoryScreen::SetUp();
  WindowRec& top = windows_.emplace_back();
  top.pScreen = &TheScreen();
  top.depth = 8;
  top.width = top.height = kSide;
  top.mapped = top.realized = top.viewable = true;
  top.visibility = VisibilityUnobscured;
  top.backgroundState = BackgroundState::Pixel;
  top.clipList = top.borderClip = top.winSize = top.borderSize = RegionRec(top.insideBox());
  TheScreen().root = &top;
  // The hook that MemoryScreen::SetUp() left is kept and called from its replacement, which
  // records the region it returns.
  restoreAreas = std::exchange(TheScreen().RestoreAreas, [](WindowRec& window, RegionRec& exposed) {
    return NoteExposed(window, restoreAreas(window, exposed));
  });
}

void Desktop::TearDown() {
  exposures.clear();
  windows_.clear();
  MemoryScreen::TearDown();
}

WindowRec& Desktop::create(WindowRec& parent, BoxRec inside, int borderWidth) {
  WindowRec& window = windows_.emplace_back();
  window.pScreen = parent.pScreen;
  window.depth = parent.depth;
  window.parent = &parent;
  window.origin = {inside.x1, inside.y1};
  window.width = inside.width();
  window.height = inside.height();
  window.borderWidth = borderWidth;
  window.backgroundState = BackgroundState::Pixel;
  // The size already counts this window: the first child gets 4 and 5, the second 6 and 7, so no
  // two share a colour.
  window.background.pixel = 2 * windows_.size();
  window.border.pixel = window.background.pixel + 1;
  window.serialNumber = NextSerialNumber();
  LinkWindow(window, parent.firstChild);
  FollowParent(window);
  return window;
}

void Desktop::change(WindowRec& window, ValidateKind kind, const std::function<void()>& alter) {
  WindowRec& parent = *window.parent;
  // Windows viewable before the change are marked here, those that become viewable in the walk
  // below.
  ForEachWindow(parent, Mark);
  alter();
  ForEachWindow(window, [&window](WindowRec& part) {
    const bool wasViewable = part.viewable;
    FollowParent(part);
    Mark(part);
    if (!wasViewable || part.viewable) return;
    part.visibility = VisibilityNotViewable;
    // The areas are saved while clipList still describes them. Descendants lose it on the next
    // line, but the altered window keeps its clips until miValidateTree() runs.
    if (part.backStorage) TheScreen().SaveDoomedAreas(part, part.clipList, 0, 0);
    if (&part != &window) part.clipList = part.borderClip = {};
    part.serialNumber = NextSerialNumber();
  });
  if (parent.viewable) miValidateTree(parent, nullptr, kind);
}

void Desktop::handleExposures(WindowRec& top) {
  ForEachWindow(top, [](WindowRec& window) {
    const auto mark = std::move(window.valdata);
    if (!mark) return;
    miPaintWindow(window, mark->borderExposed, WindowPart::Border);
    // With backing store, the hook set in SetUp() does the recording, and takes only what
    // RestoreAreas returns.
    if (!window.backStorage) NoteExposed(window, mark->exposed);
    miWindowExposures(window, mark->exposed, nullptr);
  });
}

void Desktop::map(WindowRec& window) {
  const ScopedValue saving(saveDoomedAreasEnabled, window.saveUnder);
  change(window, VTMap, [&window] { window.mapped = true; });
  handleExposures(*window.parent);
}

void Desktop::unmap(WindowRec& window) {
  change(window, VTUnmap, [&window] { window.mapped = false; });
  handleExposures(*window.parent);
}

void Desktop::raise(WindowRec& window) {
  change(window, VTStack, [&window] {
    UnlinkWindow(window);
    // firstChild is read after the unlinking, so a window already on top is not linked before
    // itself.
    LinkWindow(window, window.parent->firstChild);
  });
  handleExposures(*window.parent);
}

void Desktop::move(WindowRec& window, int dx, int dy) {
  // Taken before the change, which replaces borderClip.
  const RegionRec carried = Translated(window.borderClip, dx, dy);
  const std::vector<Pixel> before = PixelsOf(root());
  change(window, VTMove, [&] {
    window.origin.x += dx;
    window.origin.y += dy;
  });
  const RegionRec arrived = Intersection(carried, window.borderClip);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Reading from the snapshot lets the old and new places overlap: with dx = 5, pixel 12 of a
      // row comes from pixel 7 as it was.
      if (miPointInRegion(arrived, x, y)) PixelAt(root(), x, y) = before[(y - dy) * kSide + x - dx];
    }
  }
  handleExposures(*window.parent);
}

RegionRec Desktop::takeExposed(const WindowRec& window) { return std::exchange(exposures[&window], {}); }

}  // namespace quorix
