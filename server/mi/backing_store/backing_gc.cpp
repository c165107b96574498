#include "server/mi/backing_store/backing_gc.h"

#include <utility>

#include "server/dix/graphics/gc.h"
#include "server/dix/windows/visibility.h"
#include "server/mi/backing_store/window_store.h"

namespace quorix {
namespace {

constexpr Mask kPatternOrigin = GCTileStipXOrigin | GCTileStipYOrigin;
// What the backing GC does not simply copy.
constexpr Mask kOwnComponents = kClipComponents | kPatternOrigin | GCGraphicsExposures;

bool DrawsIntoStore(const WindowRec& window, const GCRec& gc) {
  if (!window.backStorage || BackingOf(gc).guarantee == Guarantee::VisibleAndBacking) return false;
  return window.realized || window.backingStore == Always;
}

// The saved parts that the GC may draw on, in the window's coordinates.
RegionRec BackingClip(const WindowRec& window, const GCRec& gc) {
  RegionRec clip = StoreOf(window)->SavedRegion;
  if (gc.clientClip) miIntersect(clip, clip, Translated(*gc.clientClip, gc.clipOrg.x, gc.clipOrg.y));
  // A window that keeps its whole area needs the drawing in its visible parts too: they are not saved when covered.
  if (gc.subWindowMode == IncludeInferiors && !IsCounted(window)) {
    miSubtract(clip, clip, Translated(NotClippedByChildren(window), -window.x, -window.y));
  }
  return clip;
}

// Drawing that passes the store by leaves the window other than its background. Rubber bands on the root are spared.
void NoteDrawingOnScreen(const WindowRec& window, const GCRec& gc) {
  miBSWindowRec& store = *StoreOf(window);
  if (store.status != StoreStatus::Virtual) return;
  if (window.parent || gc.subWindowMode != IncludeInferiors) store.status = StoreStatus::VDirty;
}

void FollowComponents(const GCRec& gc, Mask changes, const miBSWindowRec& store) {
  auto& backingGC = BackingOf(gc).pBackingGC;
  if (!backingGC) {
    backingGC = CreateGC(gc.depth);
    backingGC->graphicsExposures = false;
    changes = kAllGCComponents;
  }
  if (changes & ~kOwnComponents) static_cast<void>(CopyGC(gc, *backingGC, changes & ~kOwnComponents));

  const DDXPointRec origin{Saturate<int16_t>(gc.patOrg.x - store.x), Saturate<int16_t>(gc.patOrg.y - store.y)};
  if (origin.x == backingGC->patOrg.x && origin.y == backingGC->patOrg.y) return;
  backingGC->patOrg = origin;
  backingGC->changed(kPatternOrigin);
}

// Readies the backing GC. False when the store cannot, or need not, take the GC's drawing.
bool PrepareBackingGC(GCRec& gc, Mask changes, WindowRec& window) {
  miBSGCRec& backing = BackingOf(gc);
  miBSWindowRec& store = *StoreOf(window);
  std::optional<RegionRec> clip;
  if (!backing.pBackingGC || backing.serialNumber != window.serialNumber || (changes & kClipComponents)) {
    clip = BackingClip(window, gc);
    if (clip->empty()) {
      NoteDrawingOnScreen(window, gc);
      return false;
    }
  }
  if (!store.pBackingPixmap) miCreateBSPixmap(window);
  if (!store.pBackingPixmap) return false;

  FollowComponents(gc, changes, store);
  GCRec& backingGC = *backing.pBackingGC;
  if (clip) {
    backingGC.clientClip = Translated(std::move(*clip), -store.x, -store.y);
    backingGC.changed(GCClipMask);
    backing.serialNumber = window.serialNumber;
  }
  if (backingGC.serialNumber != store.pBackingPixmap->serialNumber) ValidateGC(*store.pBackingPixmap, backingGC);
  return true;
}

void miBSValidateGC(GCRec& gc, Mask changes, DrawableRec& drawable) {
  miBSGCRec& backing = BackingOf(gc);
  if (backing.wrapOps) gc.ops = std::exchange(backing.wrapOps, nullptr);
  backing.wrapFuncs->ValidateGC(gc, changes, drawable);

  WindowRec* window = AsWindow(drawable);
  if (window && DrawsIntoStore(*window, gc) && PrepareBackingGC(gc, changes, *window)) {
    backing.wrapOps = std::exchange(gc.ops, &miBSGCOps);
  } else {
    backing.pBackingGC.reset();
  }
}

}  // namespace

const GCFuncs miBSGCFuncs = {miBSValidateGC};

void miBSCreateGCPrivate(GCRec& gc) {
  gc.backingPrivate.emplace<miBSGCRec>().wrapFuncs = std::exchange(gc.funcs, &miBSGCFuncs);
}

void miBSDrawGuarantee(WindowRec& window, GCRec& gc, Guarantee guarantee) {
  if (window.backStorage && std::exchange(BackingOf(gc).guarantee, guarantee) != guarantee) gc.changed(0);
}

}  // namespace quorix
