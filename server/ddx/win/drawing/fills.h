// Filling rectangles, spans and polygons with a GC's fill style: by a brush where one can stand for it, and otherwise
// by transfers from the tile or the stipple.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_FILLS_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_FILLS_H

#include <span>

#include "server/ddx/win/drawing/contexts.h"

namespace quorix {

void winPolyFillRect(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles);
void winFillSpans(DrawableRec& drawable, GCRec& gc, std::span<const Span> spans);
void winFillPolygon(DrawableRec& drawable, GCRec& gc, uint8_t shape, uint8_t mode, std::span<const DDXPointRec> points);

// For a GC that fills with a brush. `ink` stands for the foreground where the fill draws in one colour.
void winSelectFillBrush(winDCCache& record, const GCRec& gc, Pixel ink);
inline void winSelectFillBrush(winDCCache& record, const GCRec& gc) { winSelectFillBrush(record, gc, gc.fgPixel); }

// Fills boxes, in the drawable's coordinates, through a record that winBeginDrawing gave. `ink` stands for the
// foreground where the fill draws in one colour: solid, and stippled, as the odd dashes of a double-dashed line are.
void FillBoxes(winDCCache& record, const DrawableRec& drawable, const GCRec& gc, std::span<const win16::RECT> boxes,
               Pixel ink);
inline void FillBoxes(winDCCache& record, const DrawableRec& drawable, const GCRec& gc,
                      std::span<const win16::RECT> boxes) {
  FillBoxes(record, drawable, gc, boxes, gc.fgPixel);
}

// Prepares a transfer from a monochrome source whose 1 bits stand for the foreground and 0 bits for the background,
// and gives its raster operation.
win16::RasterOp PrepareTwoColorTransfer(const winDCCache& record, const GCRec& gc);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_FILLS_H
