// Drawing: block transfers, lines and filled shapes. Raster operations act on stored pixel values. A shape holds the
// pixels whose centres, which lie at whole coordinates, are inside it or on its left or top edge.

#ifndef QUORIX_PLATFORM_GDI_DRAWING_H
#define QUORIX_PLATFORM_GDI_DRAWING_H

#include <functional>
#include <span>

#include "platform/handles.h"

namespace win16 {

// A ternary raster operation. Bits 16 to 23 are its truth table: bit (4 * pattern + 2 * source + destination).
using RasterOp = uint32_t;
constexpr RasterOp TernaryOp(uint8_t truthTable) { return RasterOp{truthTable} << 16; }
constexpr RasterOp BLACKNESS = 0x00000042, NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009, PATINVERT = 0x005A0049,
                   SRCINVERT = 0x00660046, SRCAND = 0x008800C6, MERGEPAINT = 0x00BB0226, MERGECOPY = 0x00C000CA,
                   SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, PATCOPY = 0x00F00021, WHITENESS = 0x00FF0062;

bool PatBlt(HDC hdc, int x, int y, int width, int height, RasterOp rop);
// One PatBlt for each box, with the brush prepared once.
bool PolyPatBlt(HDC hdc, std::span<const RECT> boxes, RasterOp rop);

// Source and destination may overlap. The source is not clipped, except to its bitmap or the screen; an operation
// that does not use it needs none. From monochrome, 0 becomes the destination's text colour and 1 its background
// colour; to monochrome, the source's background colour becomes 1 and all else 0.
bool BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, RasterOp rop);
bool StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, RasterOp rop);

// Ignores the ROP2.
bool SetPixel(HDC hdc, int x, int y, COLORREF color);

// Thin lines leave out their last point. Dash gaps take the background colour when the mode is OPAQUE.
POINT MoveToEx(HDC hdc, int x, int y);
bool LineTo(HDC hdc, int x, int y);
bool Polyline(HDC hdc, std::span<const POINT> points);
// Visits those points of the thin line that lie in `within`; `step` counts from 0 at `from`.
void LineDDA(POINT from, POINT to, const RECT& within, const std::function<void(POINT point, int step)>& visit);

// These are filled with the brush and outlined with the pen, both through the ROP2.
bool Polygon(HDC hdc, std::span<const POINT> points);
// With a null pen it fills one pixel less in each direction.
bool Rectangle(HDC hdc, const RECT& box);

// The ellipse touches all four sides of `box`, right and bottom included. The curve runs counterclockwise from the
// radial through `start` to the one through `end`; equal radials give the whole ellipse.
bool Arc(HDC hdc, const RECT& box, POINT start, POINT end);
bool Chord(HDC hdc, const RECT& box, POINT start, POINT end);
bool Pie(HDC hdc, const RECT& box, POINT start, POINT end);
// The same with the radials given by angle, in degrees counterclockwise from three o'clock, as on the circle that the
// ellipse is a stretching of: a pixel whose centre lies all but on a radial still falls on its own side. A sweep of no
// angle draws nothing, one of a whole turn or more the whole ellipse.
bool AngleChord(HDC hdc, const RECT& box, double startAngle, double sweepAngle);
bool AnglePie(HDC hdc, const RECT& box, double startAngle, double sweepAngle);

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_DRAWING_H
