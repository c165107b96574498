// Logical palettes and the hardware palette of the 8-bit display. Realizing a palette loads its entry i at hardware
// index i, the static entries aside. An RGB colour is drawn as the nearest static colour.

#ifndef QUORIX_PLATFORM_GDI_PALETTES_H
#define QUORIX_PLATFORM_GDI_PALETTES_H

#include <cstdint>
#include <span>
#include <vector>

#include "platform/handles.h"

namespace win16 {

constexpr uint8_t PC_RESERVED = 1, PC_EXPLICIT = 2;
struct PALETTEENTRY {
  uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
  friend constexpr bool operator==(PALETTEENTRY, PALETTEENTRY) = default;
};
static_assert(sizeof(PALETTEENTRY) == 4);

HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries);
// Returns the palette it replaces. A background palette never reaches the hardware.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, bool forceBackground);
// Returns how many hardware entries changed. A palette of explicit entries changes none.
int RealizePalette(HDC hdc);
// The next realization loads, and counts, every entry afresh.
bool UnrealizeObject(HPALETTE palette);
// Replaces PC_RESERVED entries; this shows at once when the palette was the last one loaded.
void AnimatePalette(HPALETTE palette, int start, std::span<const PALETTEENTRY> entries);

// Empty in true colour.
std::vector<PALETTEENTRY> GetSystemPaletteEntries(HDC hdc);

// Twenty static entries, or only the first and the last.
constexpr int SYSPAL_STATIC = 1, SYSPAL_NOSTATIC = 2;
int SetSystemPaletteUse(HDC hdc, int use);

// The entry of the "DISPLAY" library that writes hardware entries directly, static or not.
constexpr int kDisplaySetPaletteOrdinal = 22;
using DisplaySetPaletteProc = void(int start, std::span<const PALETTEENTRY> entries);

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_PALETTES_H
