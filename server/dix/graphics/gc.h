// Making, changing and validating graphics contexts, and the scratch GCs that the server draws with itself.

#ifndef QUORIX_SERVER_DIX_GRAPHICS_GC_H
#define QUORIX_SERVER_DIX_GRAPHICS_GC_H

#include "include/gc.h"

namespace quorix {

// Brings the GC up to date for drawing on the drawable.
void ValidateGC(DrawableRec& drawable, GCRec& gc);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_GRAPHICS_GC_H
