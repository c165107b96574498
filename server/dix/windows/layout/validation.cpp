#include "server/dix/windows/layout/validation.h"

#include "include/screen.h"
#include "server/dix/display_hooks.h"
#include "server/dix/windows/layout/save_unders.h"

namespace quorix {

ValidateRec& AllocValidateRecord(WindowRec& window) {
  if (!window.valdata) {
    window.valdata = std::make_unique<ValidateRec>();
    window.valdata->oldAbsCorner = {window.x, window.y};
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

  const BoxRec box = window.borderSize.extents;
  TraverseSiblings(first, [&](WindowRec& other) {
    if (!other.viewable || miRectIn(other.borderSize, box) == Overlap::Out) return Walk::SkipChildren;
    AllocValidateRecord(other);
    marked = true;
    if (window.DIXsaveUnder && !other.saveUnder) {
      window.DIXsaveUnder = false;
      ClearDIXSaveUnders(window);
    }
    return Walk::Children;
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
  // Only the siblings from the first changed one down are marked: a parent may have thousands above them.
  if (!firstChanged) {
    TraverseTree(window, expose);
  } else if (expose(window) == Walk::Children) {
    TraverseSiblings(firstChanged, expose);
  }
}

void ValidateAndExpose(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind) {
  ValidateMarked(parent, firstChanged, kind);
  HandleExposures(parent, firstChanged);
}

}  // namespace quorix
