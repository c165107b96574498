// The PC's screen, kept in memory. GDI draws on it and records what changed; the monitor shows it.

#ifndef QUORIX_PLATFORM_GDI_DISPLAY_H
#define QUORIX_PLATFORM_GDI_DISPLAY_H

#include <cstdint>
#include <span>
#include <vector>

#include "platform/handles.h"

namespace win16 {

// Makes the screen. `depth` is 24 (true colour), 8 (palette) or 4 (16 fixed colours). Comes before any other GDI call.
void OpenDisplay(int width, int height, int depth);

SIZE DisplaySize();

// Fills `colors` with what the screen shows from `start` rightwards, as RGB values with red in the low byte.
void ReadDisplayRow(POINT start, std::span<COLORREF> colors);

// Whether anything was drawn, or the hardware palette changed, since the last TakeDisplayDamage.
bool DisplayIsDamaged();
// Rectangles that cover everything changed since the last call.
std::vector<RECT> TakeDisplayDamage();

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_DISPLAY_H
