// The graphics interface as a program sees it: a software rasteriser over the screen and over bitmaps in memory.
// A call given a dead or wrong-kind handle does nothing and answers false, 0 or no handle.

#ifndef QUORIX_PLATFORM_GDI_GDI_H
#define QUORIX_PLATFORM_GDI_GDI_H

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/contexts.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palettes.h"

#endif  // QUORIX_PLATFORM_GDI_GDI_H
