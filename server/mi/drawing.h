// Lines, polygons and arcs for whatever the display layer cannot draw itself. Each routine fits the GC operation of
// its kind and draws through the GC's own FillSpans, PolyFillRect and Polylines. Spans are cut to the drawable.

#ifndef QUORIX_SERVER_MI_DRAWING_H
#define QUORIX_SERVER_MI_DRAWING_H

#include <span>

#include "include/gc.h"

namespace quorix {

// Polylines, by the GC's line width and style.
void miZeroLine(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points);
void miWideLine(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points);
// Dashed lines of any width, 0 included.
void miWideDash(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points);

void miPolySegment(DrawableRec& drawable, GCRec& gc, std::span<const wire::Segment> segments);
void miPolyRectangle(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles);
void miPolyArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs);

void miFillPolygon(DrawableRec& drawable, GCRec& gc, uint8_t shape, uint8_t mode, std::span<const DDXPointRec> points);
void miPolyFillArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs);

// The PushPixels operation, by way of the screen's BitmapToRegion and the GC's PolyFillRect.
void miPushPixels(GCRec& gc, PixmapRec& bitmap, DrawableRec& drawable, int width, int height, int x, int y);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_DRAWING_H
