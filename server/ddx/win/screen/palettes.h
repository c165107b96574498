// X colormaps as Windows palettes. The server shows a colormap only while one of its windows holds the system palette.

#ifndef QUORIX_SERVER_DDX_WIN_SCREEN_PALETTES_H
#define QUORIX_SERVER_DDX_WIN_SCREEN_PALETTES_H

#include "include/screen.h"
#include "platform/handles.h"

namespace quorix {

// Maps each index to the hardware entry of that index. None in true colour.
inline win16::HPALETTE winDefaultPalette;

// At the start of each generation; the default palette is made in the first. False when that fails.
bool winInitPalette();
void winFreePalette();
void winInstallColormapProcs(ScreenRec& screen);

// For WM_QUERYNEWPALETTE: whether palette entries changed.
bool winRealizeColormapPalette(win16::HWND hwnd);
// For WM_PALETTECHANGED.
void winRealizeDefaultPalette(win16::HWND hwnd);
// For WM_ACTIVATE, with its state and its other window.
void winReleaseSystemPalette(win16::WPARAM state, win16::HWND other);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_SCREEN_PALETTES_H
