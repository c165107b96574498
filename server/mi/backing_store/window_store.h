// What the backing store keeps for one window: which parts are saved, and the pixmap that holds them. A window that
// nobody has drawn on needs no pixmap: its store is virtual, and stands for the background.

#ifndef QUORIX_SERVER_MI_BACKING_STORE_WINDOW_STORE_H
#define QUORIX_SERVER_MI_BACKING_STORE_WINDOW_STORE_H

#include <memory>
#include <optional>

#include "include/screen.h"

namespace quorix {

enum class StoreStatus {
  NoPixmap,  // Nothing is kept.
  Virtual,   // The saved parts are the background.
  VDirty,    // Likewise, but the visible parts have been drawn on.
  BadAlloc,  // The pixmap could not be made.
  Contents,  // The pixmap holds the saved parts.
};

// No window that asks for backing store gets it while the pixmaps of such windows take more than this.
inline constexpr int64_t miBSMaxBytes = 2'000'000;

struct miBSWindowRec : LayerData {
  ~miBSWindowRec() override;

  bool isVirtual() const { return status == StoreStatus::Virtual || status == StoreStatus::VDirty; }
  bool holdsNothing() const { return status == StoreStatus::NoPixmap || status == StoreStatus::BadAlloc; }
  bool standsFor(const std::optional<PixelOrPixmap>& other) const;

  std::shared_ptr<PixmapRec> pBackingPixmap;
  int64_t chargedBytes = 0;  // The pixmap's share of the budget.
  int x = 0, y = 0;          // The pixmap's corner, in the window's coordinates.
  RegionRec SavedRegion;     // In the window's coordinates.
  bool viewable = false;     // As last seen here.
  StoreStatus status = StoreStatus::NoPixmap;
  std::optional<PixelOrPixmap> background;  // What a virtual store stands for; nothing for a background of none.
};

// Null for a window without backing store.
inline miBSWindowRec* StoreOf(const WindowRec& window) { return window.backStorage.get<miBSWindowRec>(); }

// A window that asked for backing store keeps its whole area there. The others only serve a save-under, and keep what
// that covers.
inline bool IsCounted(const WindowRec& window) { return window.backingStore != NotUseful; }

inline RegionRec WholeWindow(const WindowRec& window) { return RegionRec(window.wholeBox()); }

// Sets a window's backing store up, or re-arms it.
void miBSAllocate(WindowRec& window);
void miBSFree(WindowRec& window);

// Makes the store stand for the window's present background.
void miTileVirtualBS(WindowRec& window);

// Gives the store a pixmap for its saved region, and starts the part within `box` off as background.
void miCreateBSPixmap(WindowRec& window, std::optional<BoxRec> box = std::nullopt);
void miDestroyBSPixmap(WindowRec& window);

// Fits the pixmap to the saved region. Without `saveBits`, a pixmap of another size is dropped.
void miResizeBackingStore(WindowRec& window, bool saveBits);

// Keeps nothing until the window is next exposed.
void ForgetSavedAreas(WindowRec& window);

// Paints a region, in the window's coordinates, into the pixmap with the window's present background.
void PaintBackgroundInStore(WindowRec& window, const RegionRec& region);

// Paints a region, in a window's coordinates, on a pixmap that has that window's corner at (x, y).
void miBSFillVirtualBits(PixmapRec& pixmap, const RegionRec& region, int x, int y,
                         const std::optional<PixelOrPixmap>& paint);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_BACKING_STORE_WINDOW_STORE_H
