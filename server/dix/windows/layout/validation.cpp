#include "server/dix/windows/layout/validation.h"

#include "include/screen.h"
#include "server/dix/display_hooks.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {

ValidateRec& AllocValidateRecord(WindowRec& window) {
  if (!window.valdata) {
    window.valdata = std::make_unique<ValidateRec>();
    window.valdata->oldAbsCorner = {window.x, window.y};
    NoteToSettle(window);
  }
  return *window.valdata;
}

bool MarkOverlappedWindows(WindowRec& window, WindowRec* first) {
  bool marked = first == &window;
  if (marked) {
    TraverseTree(window, [](WindowRec& inferior) {
      if (!inferior.viewable) return Walk::SkipChildren;
      AllocValidateRecord(inferior);
      return Walk::Children;
    });
    first = window.nextSib;
  }

  if (!first) {
    if (marked) AllocValidateRecord(*window.parent);
    return marked;
  }
  const BoxRec box = window.borderSize.extents;
  const auto mark = [&](WindowRec& other) {
    if (!other.viewable || miRectIn(other.borderSize, box) == Overlap::Out) return Walk::SkipChildren;
    AllocValidateRecord(other);
    marked = true;
    if (window.DIXsaveUnder && !other.saveUnder) {
      window.DIXsaveUnder = false;
      ClearDIXSaveUnders(window);
    }
    return Walk::Children;
  };
  // Siblings that the box does not meet are passed over without a look; the order of the marking does not matter.
  ForEachChildMeeting(*window.parent, box, [&](WindowRec& other) {
    if (!IsAbove(other, *first)) TraverseTree(other, mark);
  });

  if (marked) AllocValidateRecord(*window.parent);
  return marked;
}

void ValidateMarked(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind) {
  // A window procedure that ran since the marking may have used the parent's mark up.
  AllocValidateRecord(parent);
  TheScreen().ValidateTree(parent, firstChanged, kind);
}

void HandleExposures(WindowRec& window, WindowRec* firstChanged) {
  const ScreenRec& screen = TheScreen();
  const auto expose = [&](WindowRec& marked) {
    const std::unique_ptr<ValidateRec> record = std::move(marked.valdata);
    if (!record) return Walk::SkipChildren;
    // Even when no client is told: a later paint message would wipe what has been drawn there meanwhile.
    ValidateRegionRects(marked, record->borderExposed);
    ValidateRegionRects(marked, record->exposed);
    if (!record->borderExposed.empty()) screen.PaintWindowBorder(marked, record->borderExposed, WindowPart::Border);
    screen.WindowExposures(marked, record->exposed, nullptr);
    return Walk::Children;
  };
  if (expose(window) != Walk::Children) return;
  // Only the siblings from the first changed one down are marked, and a parent may have thousands of children. A
  // window procedure may destroy any of them meanwhile.
  std::vector<XID> marked;
  for (const WindowRec* child : ChildrenToSettle(window, firstChanged)) {
    if (child->valdata) marked.push_back(child->id);
  }
  for (const XID id : marked) {
    WindowRec* child = LookupIDByType(id, RT_WINDOW);
    if (child && child->parent == &window) TraverseTree(*child, expose);
  }
}

void ValidateAndExpose(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind) {
  ValidateMarked(parent, firstChanged, kind);
  HandleExposures(parent, firstChanged);
}

}  // namespace quorix
