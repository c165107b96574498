// Cursors, icons and bitmaps, made from bits or loaded from the program's resources.

#ifndef QUORIX_PLATFORM_USER_PICTURES_H
#define QUORIX_PLATFORM_USER_PICTURES_H

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/handles.h"

namespace win16 {

enum StandardCursor { IDC_ARROW, IDC_WAIT, IDC_IBEAM, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW };
HCURSOR LoadCursor(StandardCursor cursor);
HCURSOR LoadCursor(std::string_view name);
// What shows where the planes of a cursor make a pixel black, and where they make it white.
struct CursorColors {
  COLORREF dark = 0x000000, light = 0xFFFFFF;  // Black and white.
};
// The planes are monochrome bitmap bits: top-down, leftmost pixel in the high bit, rows padded to 16 bits.
HCURSOR CreateCursor(POINT hotSpot, SIZE size, std::span<const uint8_t> andPlane, std::span<const uint8_t> xorPlane,
                     CursorColors colors = {});
// Standard cursors stay.
bool DestroyCursor(HCURSOR cursor);
// Gives the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

HICON LoadIcon(std::string_view name);
// `andMask` is monochrome; `xorBits` is what GetBitmapBits gives for a bitmap compatible with the screen.
HICON CreateIcon(SIZE size, std::span<const uint8_t> andMask, std::span<const uint8_t> xorBits);
bool DestroyIcon(HICON icon);
void DrawIcon(HDC dc, int x, int y, HICON icon);

// A bitmap compatible with the screen, which the caller deletes. Blank pixels take the button face's colour.
HBITMAP LoadBitmap(std::string_view name);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_PICTURES_H
