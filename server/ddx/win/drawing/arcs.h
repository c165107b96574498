// Arcs, chords and pie slices: with a pen or brush where one can draw them, else through the machine-independent
// routines.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_ARCS_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_ARCS_H

#include <span>

#include "include/gc.h"

namespace quorix {

void winPolyArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs);
void winPolyFillArc(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_ARCS_H
