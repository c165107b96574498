#include "server/mi/windows/clip_tree.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "include/screen.h"
#include "server/dix/windows/visibility.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

bool IsHidden(uint8_t visibility) {
  return visibility == VisibilityFullyObscured || visibility == VisibilityNotViewable;
}

bool IsMarked(const WindowRec& window) { return window.valdata != nullptr; }
bool IsViewable(const WindowRec& window) { return window.viewable; }
bool IsMarkedAndViewable(const WindowRec& window) { return IsMarked(window) && window.viewable; }

void SetVisibility(WindowRec& window, uint8_t visibility) {
  if (std::exchange(window.visibility, visibility) == visibility) return;
  if (window.allEventMasks() & VisibilityChangeMask) SendVisibilityNotify(window);
}

uint8_t VisibilityWithin(const RegionRec& universe, const WindowRec& window) {
  const Overlap overlap = miRectIn(universe, window.borderBox());
  if (overlap == Overlap::In) return VisibilityUnobscured;
  return overlap == Overlap::Part ? VisibilityPartiallyObscured : VisibilityFullyObscured;
}

void miMarkTreeObscured(WindowRec& top) {
  TraverseTree(top, [](WindowRec& window) {
    if (!window.viewable) return Walk::SkipChildren;
    SetVisibility(window, VisibilityFullyObscured);
    return Walk::Children;
  });
}

void TranslateClips(WindowRec& window, int dx, int dy) {
  miTranslateRegion(window.borderClip, dx, dy);
  miTranslateRegion(window.clipList, dx, dy);
}

// A window that moves wholly in view, or wholly out of it, takes its clipping along and exposes nothing.
void MoveClipsAlong(WindowRec& top, int dx, int dy) {
  TraverseTree(top, [dx, dy](WindowRec& window) {
    if (!window.viewable) return Walk::SkipChildren;
    if (window.valdata) window.valdata->exposed = window.valdata->borderExposed = {};
    if (window.visibility != VisibilityFullyObscured) {
      TranslateClips(window, dx, dy);
      window.serialNumber = NextSerialNumber();
    }
    return Walk::Children;
  });
}

// One region of each of several siblings, united.
struct SiblingArea {
  RegionRec region;
  bool overlapping = false;
};

SiblingArea GatherSiblings(WindowRec* first, bool (*wanted)(const WindowRec&), RegionRec WindowRec::*part) {
  SiblingArea area;
  for (WindowRec* window = first; window; window = window->nextSib) {
    if (wanted(*window)) miRegionAppend(area.region, window->*part);
  }
  area.overlapping = miRegionValidate(area.region);
  return area;
}

// The area that siblings share out among themselves, topmost first. Siblings that do not overlap need not be taken
// out one at a time. Overlapping ones are taken out of the part that they occupy, which is small beside the rest of a
// parent with thousands of children.
class Universe {
 public:
  Universe(RegionRec area, SiblingArea siblings) : siblings_(std::move(siblings)) {
    if (!siblings_.overlapping) {
      area_ = std::move(area);
      return;
    }
    area_ = Intersection(area, siblings_.region);
    rest_ = Difference(area, siblings_.region);
  }

  // Only their order is to change, and the parent keeps what it has.
  static Universe ForRestacking(RegionRec area) {
    Universe universe({}, {});
    universe.area_ = std::move(area);
    universe.siblings_.overlapping = true;
    return universe;
  }

  RegionRec shareOf(const WindowRec& window) const { return Intersection(area_, window.borderSize); }

  void pass(const WindowRec& window) {
    if (siblings_.overlapping) miSubtract(area_, area_, window.borderSize);
  }

  // Once every sibling has passed, what none of them took.
  RegionRec leftOver() { return siblings_.overlapping ? std::move(rest_) : Difference(area_, siblings_.region); }

 private:
  RegionRec area_;
  RegionRec rest_;  // Outside every sibling.
  SiblingArea siblings_;
};

// A window whose own clip list waits for its children's.
struct OpenWindow {
  WindowRec& window;
  WindowRec* nextChild;
  Universe inside;
  uint8_t oldVisibility;
  int dx, dy;
};

void ExposeBorder(WindowRec& window, const RegionRec& universe) {
  ValidateRec& mark = *window.valdata;
  const RegionRec& wasVisible = mark.borderVisible ? *mark.borderVisible : window.borderClip;
  mark.borderExposed = Difference(Difference(universe, wasVisible), window.winSize);
  mark.borderVisible.reset();
}

// Settles the visibility and the border of a window that may occupy `universe`. Nothing when that settles it all.
std::optional<OpenWindow> Open(WindowRec& window, RegionRec universe, ValidateKind kind) {
  ValidateRec& mark = *window.valdata;
  const uint8_t oldVisibility = window.visibility;
  SetVisibility(window, VisibilityWithin(universe, window));

  const int dx = window.x - mark.oldAbsCorner.x;
  const int dy = window.y - mark.oldAbsCorner.y;
  if (kind == VTMove && window.visibility == oldVisibility && oldVisibility != VisibilityPartiallyObscured) {
    MoveClipsAlong(window, dx, dy);
    return std::nullopt;
  }
  if (kind == VTMove || kind == VTOther) TranslateClips(window, dx, dy);

  mark.exposed = mark.borderExposed = {};
  if (window.borderWidth != 0) ExposeBorder(window, universe);
  window.borderClip = universe;
  if (window.borderWidth != 0) miIntersect(universe, universe, window.winSize);

  WindowRec* children = window.mapped ? window.firstChild : nullptr;
  Universe inside(std::move(universe), GatherSiblings(children, IsViewable, &WindowRec::borderSize));
  return OpenWindow{window, children, std::move(inside), oldVisibility, dx, dy};
}

void SaveWhatIsCovered(WindowRec& window, const RegionRec& newClip, int dx, int dy) {
  if (!saveDoomedAreasEnabled || !window.backStorage) return;
  RegionRec doomed = Difference(window.clipList, newClip);
  window.pScreen->SaveDoomedAreas(window, doomed, dx, dy);
}

void SetClipList(WindowRec& window, RegionRec clip) {
  window.clipList = std::move(clip);
  window.serialNumber = NextSerialNumber();
}

void Close(OpenWindow& open) {
  WindowRec& window = open.window;
  RegionRec clip = open.inside.leftOver();
  if (IsHidden(open.oldVisibility)) {
    window.valdata->exposed = clip;
  } else if (!IsHidden(window.visibility)) {
    window.valdata->exposed = Difference(clip, window.clipList);
  }
  if (!window.valdata->resized) SaveWhatIsCovered(window, clip, open.dx, open.dy);
  SetClipList(window, std::move(clip));
}

void miComputeClips(WindowRec& top, RegionRec universe, ValidateKind kind) {
  std::vector<OpenWindow> path;
  const auto enter = [&](WindowRec& window, RegionRec share) {
    if (auto open = Open(window, std::move(share), kind)) path.push_back(std::move(*open));
  };

  enter(top, std::move(universe));
  while (!path.empty()) {
    OpenWindow& parent = path.back();
    WindowRec* child = parent.nextChild;
    if (!child) {
      Close(parent);
      path.pop_back();
      continue;
    }
    parent.nextChild = child->nextSib;
    if (!child->viewable) continue;
    RegionRec share = IsMarked(*child) ? parent.inside.shareOf(*child) : RegionRec();
    parent.inside.pass(*child);
    if (IsMarked(*child)) enter(*child, std::move(share));
  }
}

SiblingArea GatherSiblings(std::span<WindowRec* const> siblings, bool (*wanted)(const WindowRec&),
                           RegionRec WindowRec::*part) {
  SiblingArea area;
  for (const WindowRec* window : siblings) {
    if (wanted(*window)) miRegionAppend(area.region, window->*part);
  }
  area.overlapping = miRegionValidate(area.region);
  return area;
}

BoxRec Union(BoxRec a, BoxRec b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// The parent's clip list, split into the part that the marked children may take or give back and the rest, which
// stays as it is. Among thousands of children the clip list has thousands of boxes, and each child's share would
// otherwise be cut from all of them.
struct ParentClip {
  static constexpr size_t kSplitFromBoxes = 64;

  RegionRec atStake;
  RegionRec kept;
};

ParentClip SplitParentClip(const RegionRec& clip, BoxRec reach) {
  if (clip.data.size() < ParentClip::kSplitFromBoxes) return {clip, {}};
  const RegionRec box(reach);
  return {Intersection(clip, box), Difference(clip, box)};
}

// What the marked children had between them and what they will occupy, and the part of the parent's clip list that
// these reach unless they only change places.
Universe AreaAtStake(std::span<WindowRec* const> siblings, ValidateKind kind, const RegionRec& parentPart) {
  RegionRec area = GatherSiblings(siblings, IsMarked, &WindowRec::borderClip).region;
  if (kind == VTStack) return Universe::ForRestacking(std::move(area));
  miUnion(area, area, parentPart);
  return {std::move(area), GatherSiblings(siblings, IsMarkedAndViewable, &WindowRec::borderSize)};
}

BoxRec ReachOf(std::span<WindowRec* const> siblings) {
  BoxRec reach;
  for (const WindowRec* window : siblings) {
    if (!IsMarked(*window)) continue;
    reach = Union(reach, window->borderClip.extents);
    if (window->viewable) reach = Union(reach, window->borderSize.extents);
  }
  return reach;
}

}  // namespace

void miValidateTree(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind) {
  // A parent may have thousands of children, and only these need work.
  const std::vector<WindowRec*> siblings = ChildrenToSettle(parent, firstChanged);
  ParentClip parentClip = kind == VTStack ? ParentClip{} : SplitParentClip(parent.clipList, ReachOf(siblings));
  Universe universe = AreaAtStake(siblings, kind, parentClip.atStake);
  for (WindowRec* child : siblings) {
    if (IsMarkedAndViewable(*child)) {
      miComputeClips(*child, universe.shareOf(*child), kind);
      universe.pass(*child);
    } else if (IsMarked(*child)) {
      child->clipList = child->borderClip = {};
      child->valdata.reset();
    } else if (child->viewable && child->visibility == VisibilityNotViewable) {
      miMarkTreeObscured(*child);
    }
  }

  ValidateRec& mark = *parent.valdata;
  mark.exposed = mark.borderExposed = {};
  if (kind == VTStack) return;
  RegionRec clip = universe.leftOver();
  if (kind != VTMap) mark.exposed = Difference(clip, parentClip.atStake);
  if (!parentClip.kept.empty()) miUnion(clip, clip, parentClip.kept);
  SaveWhatIsCovered(parent, clip, 0, 0);
  SetClipList(parent, std::move(clip));
}

}  // namespace quorix
