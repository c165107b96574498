// Points and lines: solid ones with a pen where one can draw them, thin dashes pixel by pixel, and the rest
// through the machine-independent routines.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_LINES_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_LINES_H

#include <span>

#include "server/ddx/win/drawing/contexts.h"

namespace quorix {

void winPolyPoint(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points);
void winPolylines(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points);
void winPolySegment(DrawableRec& drawable, GCRec& gc, std::span<const wire::Segment> segments);
void winPolyRectangle(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles);

// Selects the GC's function and a solid pen of its colour and width.
void winSelectLinePen(winDCCache& record, const GCRec& gc);

// Paints boxes in one pixel value through the GC's function, whatever its fill style.
void PaintBoxes(winDCCache& record, const GCRec& gc, Pixel pixel, std::span<const win16::RECT> boxes);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_LINES_H
