// The hardware palette, and the two conversions between colours and the pixel values of a surface.

#ifndef QUORIX_PLATFORM_GDI_CORE_COLORS_H
#define QUORIX_PLATFORM_GDI_CORE_COLORS_H

#include <cstdint>
#include <span>

#include "platform/gdi/core/surface.h"

namespace win16::gdi {

// Gives the display the colours it starts with.
void ResetHardwarePalette();
// Empty in true colour.
std::span<const COLORREF> HardwarePalette();
// Returns whether that changed the entry.
bool SetHardwareColor(size_t index, COLORREF color);

// Half of these lie at each end of the 8-bit display's palette.
constexpr size_t kStaticColorCount = 20;
void LoadStaticColors();

uint32_t PixelOf(const Surface& surface, COLORREF color);
COLORREF ColorOf(const Surface& surface, uint32_t pixel);

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_CORE_COLORS_H
