// Backing store: keeps the contents of windows in pixmaps, so that covered parts come back without the client's help.
// It also serves save-unders.

#ifndef QUORIX_SERVER_MI_BACKING_STORE_BACKING_STORE_H
#define QUORIX_SERVER_MI_BACKING_STORE_BACKING_STORE_H

#include "include/screen.h"

namespace quorix {

// The display layer's copies between the screen and a backing pixmap, in all planes. Either way the pixmap's
// top-left corner corresponds to (xorg, yorg) in root coordinates.
struct miBSFuncRec {
  // The region is in the pixmap's coordinates.
  void (*SaveAreas)(PixmapRec& pixmap, const RegionRec& region, int xorg, int yorg, WindowRec& window);
  // The region is in root coordinates.
  void (*RestoreAreas)(PixmapRec& pixmap, const RegionRec& region, int xorg, int yorg, WindowRec& window);
};

// Stands in front of the screen's CloseScreen, GetImage, ChangeWindowAttributes, CreateGC and DestroyWindow, and
// fills its six backing-store slots.
void miInitializeBackingStore(ScreenRec& screen, const miBSFuncRec& funcs);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_BACKING_STORE_BACKING_STORE_H
