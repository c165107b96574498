// Turns exposed regions into painted backgrounds and into Expose, GraphicsExpose and NoExpose events.

#ifndef QUORIX_SERVER_MI_WINDOWS_EXPOSURES_H
#define QUORIX_SERVER_MI_WINDOWS_EXPOSURES_H

#include "include/screen.h"

namespace quorix {

// Finishes a copy: what its source lacked is taken from backing store or painted with the destination's background.
// Answers the part to report, in the destination's coordinates; empty when the GC wants no exposures. `plane` is
// CopyPlane's bit plane, and 0 for CopyArea.
RegionRec miHandleExposures(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy,
                            Mask plane);

// The screen's SendGraphicsExpose: one event for each box, or NoExpose for an empty region.
void miSendGraphicsExpose(ClientRec& client, const RegionRec& region, XID drawable, uint8_t major, uint16_t minor);

// (dx, dy) is the window's position in the region's coordinates.
void miSendExposures(WindowRec& window, const RegionRec& region, int dx, int dy);

// The screen's WindowExposures. `otherExposed` is reported without being painted.
void miWindowExposures(WindowRec& window, RegionRec& exposed, RegionRec* otherExposed);

// The region is in root coordinates.
void miPaintWindow(WindowRec& window, const RegionRec& region, WindowPart part);

// A width or height of 0 reaches the window's edge.
void miClearToBackground(WindowRec& window, int x, int y, int width, int height, bool generateExposures);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_WINDOWS_EXPOSURES_H
