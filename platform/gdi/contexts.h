// Device contexts and their attributes. Drawing calls take logical coordinates; adding the viewport origin gives
// device coordinates, in which clip regions and the brush origin are given. Setters return the previous value.

#ifndef QUORIX_PLATFORM_GDI_CONTEXTS_H
#define QUORIX_PLATFORM_GDI_CONTEXTS_H

#include <string_view>

#include "platform/gdi/region.h"
#include "platform/handles.h"

namespace win16 {

// "DISPLAY" is the only driver. Its context draws over all windows.
HDC CreateDC(std::string_view driver);
// A memory context. It starts with a 1x1 monochrome bitmap, black text, a white background and OPAQUE.
HDC CreateCompatibleDC(HDC like = {});

constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24,
              RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104;
constexpr int RC_PALETTE = 0x100;
int GetDeviceCaps(HDC hdc, int index);

POINT SetViewportOrgEx(HDC hdc, int x, int y);
// Where pixel (0, 0) of a pattern brush lands. It takes effect at once.
POINT SetBrushOrg(HDC hdc, int x, int y);

// Less one, each is its own truth table: bit (2 * pen + destination).
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16;
int SetROP2(HDC hdc, int rop2);

// Drawing changes only the bits of a pixel that the mask has; the others keep their values. A context starts with all
// of them. Reading is not affected.
uint32_t SetPlaneMask(HDC hdc, uint32_t planes);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);

constexpr int TRANSPARENT = 1, OPAQUE = 2;
int SetBkMode(HDC hdc, int mode);

constexpr int TA_LEFT = 0, TA_TOP = 0, TA_BASELINE = 24;
int SetTextAlign(HDC hdc, int align);

constexpr int ALTERNATE = 1, WINDING = 2;
int SetPolyFillMode(HDC hdc, int mode);

constexpr int COLORONCOLOR = 3;
int SetStretchBltMode(HDC hdc, int mode);

// The region is copied, survives a change of bitmap and limits only what is written. No handle removes it.
bool SelectClipRgn(HDC hdc, HRGN region);
bool SelectClipRegion(HDC hdc, const Region& region);
// These three work in logical coordinates.
void IntersectClipRect(HDC hdc, const RECT& box);
void ExcludeClipRect(HDC hdc, const RECT& box);
RECT GetClipBox(HDC hdc);

// Saves every attribute, the clip region and the selected objects but the bitmap; RestoreDC undoes the latest save.
bool SaveDC(HDC hdc);
bool RestoreDC(HDC hdc);

class SavedDC {
 public:
  explicit SavedDC(HDC hdc) : hdc_(hdc) { SaveDC(hdc); }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  ~SavedDC() { RestoreDC(hdc_); }

 private:
  HDC hdc_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_CONTEXTS_H
