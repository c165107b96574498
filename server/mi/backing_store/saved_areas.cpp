/*
 * Keeps, restores, clears and copies a window's covered parts through its backing store. The
 * store's status decides the way: a virtual store has no pixmap and only stands for a background,
 * while a store with contents is copied from and painted into. Saving and restoring receive
 * regions in root coordinates, but the saved region is in the window's, so they are translated
 * before being combined. StoreOf is dereferenced unchecked, so the window must have a store.
 */
#include "server/mi/backing_store/saved_areas.h"

#include "server/mi/backing_store/window_store.h"
#include "server/mi/region_fill.h"

namespace quorix {
namespace {

RegionRec InRoot(const WindowRec& window, const RegionRec& region) { return Translated(region, window.x, window.y); }
RegionRec InWindow(const WindowRec& window, const RegionRec& region) {
  return Translated(region, -window.x, -window.y);
}

// Takes out of `exposed` what the pixmap can supply, so that the caller is left with the parts
// that still need painting.
void RestoreFromPixmap(const miBSFuncRec& funcs, WindowRec& window, RegionRec& exposed) {
  miBSWindowRec& store = *StoreOf(window);
  const RegionRec restored = Intersection(exposed, InRoot(window, store.SavedRegion));
  if (restored.empty()) return;
  miSubtract(exposed, exposed, restored);
  funcs.RestoreAreas(*store.pBackingPixmap, restored, window.x + store.x, window.y + store.y, window);
  if (IsCounted(window)) return;

  // An uncounted window keeps only covered parts, so what is back on the screen leaves the saved
  // region, and the pixmap shrinks to the rest or goes.
  miSubtract(store.SavedRegion, store.SavedRegion, InWindow(window, restored));
  if (store.SavedRegion.empty()) return miDestroyBSPixmap(window);
  miResizeBackingStore(window, true);
}

// The caller paints the background. That restores the saved parts, unless the background has changed meanwhile.
RegionRec RestoreVirtual(WindowRec& window, const RegionRec& exposed) {
  miBSWindowRec& store = *StoreOf(window);
  RegionRec reported = InRoot(window, store.SavedRegion);
  if (window.backgroundState != BackgroundState::ParentRelative && store.standsFor(OwnBackground(window))) {
    // Painting the unchanged background brings the saved parts back, so only the rest of `exposed`
    // is reported.
    miSubtract(reported, exposed, reported);
  } else {
    // The background differs or is the parent's. The store takes up the present one, and all saved
    // parts are reported, even those not uncovered now.
    miTileVirtualBS(window);
    miUnion(reported, exposed, reported);
  }
  if (!IsCounted(window)) miSubtract(store.SavedRegion, store.SavedRegion, InWindow(window, exposed));
  return reported;
}

// Handles a window that becomes viewable while its store holds nothing. The store restarts as
// virtual, even after a failed allocation, and the whole inside is reported.
RegionRec RestartAfterMap(WindowRec& window) {
  StoreOf(window)->SavedRegion = IsCounted(window) ? WholeWindow(window) : RegionRec();
  miTileVirtualBS(window);
  window.serialNumber = NextSerialNumber();
  return RegionRec(window.insideBox());
}

// Copies the boxes of a region, in the source window's coordinates, from a pixmap whose corner is at (x, y) in those.
void CopyBoxes(GCRec& gc, PixmapRec& pixmap, int x, int y, const RegionRec& region, DrawableRec& destination,
               const CopyGeometry& copy, Mask plane) {
  for (const BoxRec box : region.boxes()) {
    // With x 10, a box at 30 is read from pixmap column 20; for srcX 25 and dstX 5 it lands at 10.
    const CopyGeometry part{box.x1 - x,
                            box.y1 - y,
                            box.width(),
                            box.height(),
                            box.x1 + copy.dstX - copy.srcX,
                            box.y1 + copy.dstY - copy.srcY};
    CopyThrough(gc, pixmap, destination, part, plane);
  }
}

// The background goes by way of a pixmap, so that the copy applies the GC's function, clip and plane to it.
void CopyVirtualBits(WindowRec& source, RegionRec region, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy,
                     Mask plane) {
  const miBSWindowRec& store = *StoreOf(source);
  // This source column lands on destination column 0: for srcX 30 and dstX 10 it is 20. Clipping
  // from there keeps the temporary pixmap within the destination's size.
  const int left = copy.srcX - copy.dstX;
  const int top = copy.srcY - copy.dstY;
  miIntersect(region, region, RegionRec(ClampedBox(left, top, left + destination.width, top + destination.height)));
  if (region.empty() || !store.background) return;

  const BoxRec extents = region.extents;
  const auto pixmap = source.pScreen->CreatePixmap(*source.pScreen, extents.width(), extents.height(), source.depth);
  if (!pixmap) return;
  miBSFillVirtualBits(*pixmap, region, -extents.x1, -extents.y1, store.background);
  CopyBoxes(gc, *pixmap, extents.x1, extents.y1, region, destination, copy, plane);
}

}  // namespace

void miBSSaveDoomedAreas(const miBSFuncRec& funcs, WindowRec& window, const RegionRec& obscured, int dx, int dy) {
  miBSWindowRec& store = *StoreOf(window);
  if (!window.realized && window.backingStore != Always) return ForgetSavedAreas(window);
  if (IsCounted(window) || obscured.empty()) return;
  if (store.isVirtual() && window.backgroundState == BackgroundState::None) return;

  const RegionRec doomed = InWindow(window, obscured);
  // Noted before the union: only parts saved earlier need filling with background, as SaveAreas
  // supplies the newly covered ones from the screen.
  const BoxRec oldExtents = store.SavedRegion.extents;
  miUnion(store.SavedRegion, store.SavedRegion, doomed);
  // Nothing has been drawn on, so the covered bits are background too and need no pixmap.
  if (store.status == StoreStatus::Virtual) return;

  if (store.pBackingPixmap) {
    miResizeBackingStore(window, true);
  } else {
    miCreateBSPixmap(window, oldExtents);
  }
  if (!store.pBackingPixmap) return;
  // A window that is being moved still has its pixels at the old place.
  funcs.SaveAreas(*store.pBackingPixmap, Translated(doomed, -store.x, -store.y), window.x + store.x - dx,
                  window.y + store.y - dy, window);
}

RegionRec miBSRestoreAreas(const miBSFuncRec& funcs, WindowRec& window, RegionRec& exposed) {
  miBSWindowRec& store = *StoreOf(window);
  // Compared before the stored flag is updated, else the change would go unnoticed.
  const bool newlyViewable = window.viewable && !store.viewable;
  store.viewable = window.viewable;
  if (store.isVirtual()) return RestoreVirtual(window, exposed);
  if (store.status == StoreStatus::Contents) {
    RestoreFromPixmap(funcs, window, exposed);
  } else if (newlyViewable && window.backingStore != Always) {
    return RestartAfterMap(window);
  }
  return exposed;
}

RegionRec miBSTranslateBackingStore(WindowRec& window) {
  miBSWindowRec& store = *StoreOf(window);
  if (store.holdsNothing()) {
    // The pixmap that the next drawing makes must fit the window as it is now.
    if (IsCounted(window) && !store.SavedRegion.empty()) store.SavedRegion = WholeWindow(window);
    return {};
  }
  if (!IsCounted(window)) {
    store.SavedRegion = {};
    miDestroyBSPixmap(window);
    window.DIXsaveUnder = false;
    return {};
  }
  // The region is set first because the pixmap is fitted to it. A pixmap that already has the
  // right size stays, and the clear below paints it with the background, if there is one.
  store.SavedRegion = WholeWindow(window);
  miResizeBackingStore(window, false);
  miBSClearBackingStore(window, 0, 0, 0, 0, false);
  return RegionRec(window.insideBox());
}

RegionRec miBSClearBackingStore(WindowRec& window, int x, int y, int width, int height, bool generateExposures) {
  miBSWindowRec& store = *StoreOf(window);
  if (store.holdsNothing()) return {};
  // Zero means up to the far edge: x 30 in a window 100 wide gives 70.
  if (width == 0) width = window.width - x;
  if (height == 0) height = window.height - y;
  const RegionRec cleared = Intersection(RegionRec(ClampedBox(x, y, x + width, y + height)), store.SavedRegion);
  if (cleared.empty()) return {};

  if (x == 0 && y == 0 && width == window.width && height == window.height) {
    // A window without a parent gives up its pixmap here and turns virtual again just below, with
    // its saved region intact.
    if (!window.parent) miDestroyBSPixmap(window);
    if (store.status != StoreStatus::Contents) miTileVirtualBS(window);
  }
  const auto background = OwnBackground(BackgroundOwner(window));
  if (background && !(store.isVirtual() && store.standsFor(background))) {
    // A virtual store stands for one background only. When a part changes to another, the store
    // becomes a pixmap of the old background, and the cleared part is painted over it.
    if (!store.pBackingPixmap) miCreateBSPixmap(window);
    if (store.pBackingPixmap) PaintBackgroundInStore(window, cleared);
  }
  return generateExposures ? InRoot(window, cleared) : RegionRec();
}

void miBSClearBackingRegion(WindowRec& window, const RegionRec& region) {
  for (const BoxRec box : region.boxes()) {
    miBSClearBackingStore(window, box.x1, box.y1, box.width(), box.height(), false);
  }
}

// Leaves in `exposed` only what the store does not hold. Both regions are in the source window's
// coordinates.
void miBSExposeCopy(WindowRec& source, DrawableRec& destination, GCRec& gc, RegionRec& exposed,
                    const CopyGeometry& copy, Mask plane) {
  const miBSWindowRec& store = *StoreOf(source);
  if (store.holdsNothing()) return;
  const RegionRec saved = Intersection(exposed, store.SavedRegion);
  miSubtract(exposed, exposed, saved);
  if (store.isVirtual()) return CopyVirtualBits(source, saved, destination, gc, copy, plane);
  CopyBoxes(gc, *store.pBackingPixmap, store.x, store.y, saved, destination, copy, plane);
}

RegionRec CopyThrough(GCRec& gc, DrawableRec& source, DrawableRec& destination, const CopyGeometry& copy, Mask plane) {
  if (plane == 0) return gc.ops->CopyArea(source, destination, gc, copy);
  return gc.ops->CopyPlane(source, destination, gc, copy, plane);
}

}  // namespace quorix
