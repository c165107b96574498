/*
 * Carries a window's store through its life: setup, the change from a virtual background to a real
 * pixmap, resizing and release. The saved region leads and the pixmap follows: SavedRegion is set
 * first, then the pixmap is made or resized, and SetPixmap puts its corner at the region's
 * extents. SetPixmap also charges the pixmaps of counted windows to a shared byte total, which
 * miBSAllocate consults. Changes to the store give the window a new serial number where GCs must
 * be validated again.
 */
#include "server/mi/backing_store/window_store.h"

#include <utility>

#include "server/dix/graphics/gc.h"
#include "server/mi/region_fill.h"
#include "server/mi/windows/exposures.h"

namespace quorix {
namespace {

int64_t miBSBytesInUse = 0;

// Puts a pixmap, or none, under the saved region, and keeps the budget.
void SetPixmap(WindowRec& window, std::shared_ptr<PixmapRec> pixmap) {
  miBSWindowRec& store = *StoreOf(window);
  if (pixmap != store.pBackingPixmap) {
    // A 200 by 100 pixmap of depth 24 is charged 200 * 100 * 24 / 8 = 60000 bytes; an uncounted
    // window is charged nothing.
    const int64_t bytes = pixmap && IsCounted(window) ? int64_t{pixmap->width} * pixmap->height * pixmap->depth / 8 : 0;
    miBSBytesInUse += bytes - std::exchange(store.chargedBytes, bytes);
    store.pBackingPixmap = std::move(pixmap);
  }
  // Also done for an unchanged pixmap, since the saved region may have moved.
  store.x = store.pBackingPixmap ? store.SavedRegion.extents.x1 : 0;
  store.y = store.pBackingPixmap ? store.SavedRegion.extents.y1 : 0;
}

std::shared_ptr<PixmapRec> PixmapForSavedRegion(WindowRec& window) {
  const BoxRec extents = StoreOf(window)->SavedRegion.extents;
  return window.pScreen->CreatePixmap(*window.pScreen, extents.width(), extents.height(), window.depth);
}

void CopyWhole(PixmapRec& from, PixmapRec& to, int x, int y) {
  const ScratchGC gc(to.depth);
  ValidateGC(to, *gc);
  gc->ops->CopyArea(from, to, *gc, {0, 0, from.width, from.height, x, y});
}

void PaintRegion(PixmapRec& pixmap, const RegionRec& region, int x, int y, const PixelOrPixmap& paint, int tileX,
                 int tileY) {
  if (region.empty()) return;
  const ScratchGC gc(pixmap.depth);
  SetPaint(*gc, paint, tileX, tileY);
  ValidateGC(pixmap, *gc);
  FillRegion(pixmap, *gc, region, x, y);
}

// The store starts out as background, so the client is asked to draw the whole window into it.
void StartKeepingWholeWindow(WindowRec& window) {
  miBSWindowRec& store = *StoreOf(window);
  store.SavedRegion = WholeWindow(window);
  // The visible parts may already have been drawn on. This comes before miTileVirtualBS, which
  // keeps VDirty but turns any other status into Virtual.
  if (window.viewable) store.status = StoreStatus::VDirty;
  miTileVirtualBS(window);
  if (store.isVirtual()) miSendExposures(window, store.SavedRegion, 0, 0);
  window.serialNumber = NextSerialNumber();  // GCs already valid for the window must come to draw into the store too.
}

}  // namespace

miBSWindowRec::~miBSWindowRec() { miBSBytesInUse -= chargedBytes; }

bool miBSWindowRec::standsFor(const std::optional<PixelOrPixmap>& other) const {
  if (!background || !other) return !background && !other;
  return background->pixel == other->pixel && background->pixmap == other->pixmap;
}

void miBSAllocate(WindowRec& window) {
  if (window.pScreen->backingStoreSupport == NotUseful) return;
  // Tested before the new pixmap is counted, so the total can pass the limit: with 1,999,999 bytes
  // in use, a window still gets its store.
  if (IsCounted(window) && miBSBytesInUse > miBSMaxBytes) return;
  if (!window.backStorage) window.backStorage.emplace<miBSWindowRec>().viewable = window.viewable;

  if (window.backingStore == WhenMapped && !window.viewable) {
    ForgetSavedAreas(window);
  } else if (IsCounted(window) && StoreOf(window)->status == StoreStatus::NoPixmap) {
    StartKeepingWholeWindow(window);
  }
}

void miBSFree(WindowRec& window) {
  if (!window.backStorage) return;
  window.backStorage.reset();
  window.serialNumber = NextSerialNumber();
}

void miTileVirtualBS(WindowRec& window) {
  miBSWindowRec& store = *StoreOf(window);
  store.background = OwnBackground(window);
  // This also lifts BadAlloc, so that miCreateBSPixmap tries again.
  if (store.status != StoreStatus::VDirty) store.status = StoreStatus::Virtual;
  if (window.backgroundState != BackgroundState::ParentRelative) return;

  // Another window's background may change unseen, so it is put into a real pixmap at once.
  miCreateBSPixmap(window);
  if (store.pBackingPixmap) PaintBackgroundInStore(window, store.SavedRegion);
}

void miCreateBSPixmap(WindowRec& window, std::optional<BoxRec> box) {
  miBSWindowRec& store = *StoreOf(window);
  if (store.status == StoreStatus::BadAlloc) return;
  if (store.SavedRegion.empty()) return miDestroyBSPixmap(window);

  // Read before the status changes below; it tells whether the saved bits are known to be
  // background or are lost.
  const bool wasVirtual = store.isVirtual();
  if (!store.pBackingPixmap) SetPixmap(window, PixmapForSavedRegion(window));
  store.status = store.pBackingPixmap ? StoreStatus::Contents : StoreStatus::BadAlloc;
  if (!store.pBackingPixmap) return;

  // `box` spares the parts that the caller fills itself, as miBSSaveDoomedAreas does from the
  // screen.
  const RegionRec fresh = box ? Intersection(store.SavedRegion, RegionRec(*box)) : store.SavedRegion;
  if (wasVirtual) {
    miBSFillVirtualBits(*store.pBackingPixmap, fresh, -store.x, -store.y, std::exchange(store.background, {}));
  } else {
    // Nothing is known of these bits, so the client is asked to redraw them over the background.
    PaintBackgroundInStore(window, fresh);
    miSendExposures(window, fresh, 0, 0);
  }
}

void miDestroyBSPixmap(WindowRec& window) {
  miBSWindowRec& store = *StoreOf(window);
  SetPixmap(window, nullptr);
  store.background.reset();
  store.status = StoreStatus::NoPixmap;
  window.serialNumber = NextSerialNumber();
}

void miResizeBackingStore(WindowRec& window, bool saveBits) {
  miBSWindowRec& store = *StoreOf(window);
  // This reference keeps the old pixmap alive until its bits are copied.
  const std::shared_ptr<PixmapRec> old = store.pBackingPixmap;
  if (!old) return;

  const BoxRec extents = store.SavedRegion.extents;
  std::shared_ptr<PixmapRec> pixmap = old;
  if (extents.width() != old->width || extents.height() != old->height) {
    pixmap = saveBits ? PixmapForSavedRegion(window) : nullptr;
    if (!pixmap) store.status = saveBits ? StoreStatus::BadAlloc : StoreStatus::NoPixmap;
  }
  // With the old corner at 10 and the new one at 4, old column 0 goes to column 6. SetPixmap must
  // come after this, as it overwrites store.x and store.y.
  const int dx = store.x - extents.x1;
  const int dy = store.y - extents.y1;
  if (pixmap && saveBits && (pixmap != old || dx != 0 || dy != 0)) CopyWhole(*old, *pixmap, dx, dy);
  SetPixmap(window, std::move(pixmap));
  window.serialNumber = NextSerialNumber();
}

void ForgetSavedAreas(WindowRec& window) {
  miBSWindowRec& store = *StoreOf(window);
  // Remembered so that miBSRestoreAreas notices when the window becomes viewable later.
  store.viewable = window.viewable;
  store.SavedRegion = {};
  miDestroyBSPixmap(window);
}

void PaintBackgroundInStore(WindowRec& window, const RegionRec& region) {
  const miBSWindowRec& store = *StoreOf(window);
  const WindowRec& owner = BackgroundOwner(window);
  if (const auto background = OwnBackground(owner)) {
    // Tiles are aligned to the background's owner: with the owner at x 100, the window at 130 and
    // the store at 10, the tile origin is -40 in the pixmap.
    PaintRegion(*store.pBackingPixmap, region, -store.x, -store.y, *background, owner.x - window.x - store.x,
                owner.y - window.y - store.y);
  }
}

void miBSFillVirtualBits(PixmapRec& pixmap, const RegionRec& region, int x, int y,
                         const std::optional<PixelOrPixmap>& paint) {
  if (paint) PaintRegion(pixmap, region, x, y, *paint, x, y);
}

}  // namespace quorix
