// Copying areas and planes between drawables, and to and from backing store.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_COPIES_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_COPIES_H

#include "include/gc.h"
#include "server/mi/backing_store/backing_store.h"

namespace quorix {

RegionRec winCopyArea(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy);
RegionRec winCopyPlane(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy,
                       Mask bitPlane);

// Fills `region` with the source's pixels that lie (dx, dy) further on. A window's pixels go by root coordinates.
// Source and destination may overlap.
void winCopyBoxes(DrawableRec& source, DrawableRec& destination, uint8_t alu, const RegionRec& region, int dx, int dy);

extern const miBSFuncRec winBSFuncs;

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_COPIES_H
