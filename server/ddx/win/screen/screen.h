// What screen start-up finds out about the Windows display, for the drawing code and the desktop to read.

#ifndef QUORIX_SERVER_DDX_WIN_SCREEN_SCREEN_H
#define QUORIX_SERVER_DDX_WIN_SCREEN_SCREEN_H

#include "include/basics.h"

namespace quorix {

// In true colour a pixel is an RGB value with red in the low byte; otherwise it is a hardware palette index.
inline bool winTrueColor = false;
inline bool winPaletteDevice = false;
inline int winScreenDepth = 0;
inline Pixel winScreenMask = 0;
inline int winPaletteSize = 0;  // 0 in true colour.

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_SCREEN_SCREEN_H
