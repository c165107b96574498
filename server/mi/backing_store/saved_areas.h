// Saving, restoring, clearing and reading the parts of a window that its backing store holds. Most are the screen's
// slots of the same names, for windows that have backing store.

#ifndef QUORIX_SERVER_MI_BACKING_STORE_SAVED_AREAS_H
#define QUORIX_SERVER_MI_BACKING_STORE_SAVED_AREAS_H

#include "server/mi/backing_store/backing_store.h"

namespace quorix {

void miBSSaveDoomedAreas(const miBSFuncRec& funcs, WindowRec& window, const RegionRec& obscured, int dx, int dy);
RegionRec miBSRestoreAreas(const miBSFuncRec& funcs, WindowRec& window, RegionRec& exposed);
RegionRec miBSTranslateBackingStore(WindowRec& window);
RegionRec miBSClearBackingStore(WindowRec& window, int x, int y, int width, int height, bool generateExposures);
void miBSExposeCopy(WindowRec& source, DrawableRec& destination, GCRec& gc, RegionRec& exposed,
                    const CopyGeometry& copy, Mask plane);

// The region is in the window's coordinates.
void miBSClearBackingRegion(WindowRec& window, const RegionRec& region);

// CopyPlane through the GC, or CopyArea when `plane` is 0.
RegionRec CopyThrough(GCRec& gc, DrawableRec& source, DrawableRec& destination, const CopyGeometry& copy, Mask plane);

// A pixmap of the area, in the window's coordinates, with its covered parts taken from the backing stores of the
// window and its inferiors. Null when those have nothing to add to what the screen shows.
std::shared_ptr<PixmapRec> ImageWithSavedAreas(WindowRec& window, int x, int y, int width, int height);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_BACKING_STORE_SAVED_AREAS_H
