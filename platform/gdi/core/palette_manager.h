// What the rest of GDI needs of the logical palettes.

#ifndef QUORIX_PLATFORM_GDI_CORE_PALETTE_MANAGER_H
#define QUORIX_PLATFORM_GDI_CORE_PALETTE_MANAGER_H

#include <cstddef>

#include "platform/gdi/core/object_table.h"

namespace win16::gdi {

// Starts the hardware palette afresh for a new display, and offers the "DISPLAY" library.
void ResetPaletteManager();

// The colour of a pixel value through `palette`; the hardware's own for an index that the palette lacks.
COLORREF ColorInPalette(const Palette& palette, size_t index);

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_CORE_PALETTE_MANAGER_H
