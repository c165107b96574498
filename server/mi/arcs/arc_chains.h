// Arcs as paths. Consecutive arcs whose ends meet form a chain: the dash pattern runs on along it, its arcs are joined,
// its loose ends are capped, and none of its pixels is drawn twice.

#ifndef QUORIX_SERVER_MI_ARCS_ARC_CHAINS_H
#define QUORIX_SERVER_MI_ARCS_ARC_CHAINS_H

#include <span>

#include "include/gc.h"

namespace quorix {

// Draws the arcs' even dashes in the foreground and a double dash's odd ones in the background, or both in the GC's
// tile or opaque stipple. A solid line is one even dash.
void DrawArcChains(DrawableRec& drawable, GCRec& gc, std::span<const wire::Arc> arcs);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_ARCS_ARC_CHAINS_H
