// What the window manager needs of GDI beyond what programs get: contexts confined to a window, moving a window's
// pixels, colour pictures on any display, and word of palette changes.

#ifndef QUORIX_PLATFORM_GDI_WINDOW_SUPPORT_H
#define QUORIX_PLATFORM_GDI_WINDOW_SUPPORT_H

#include <functional>
#include <span>

#include "platform/gdi/region.h"
#include "platform/handles.h"

namespace win16 {

// Puts a display context's device origin at `origin` and confines it to `visible`, both in screen coordinates.
// Its attributes and clip region stay. Attaching it as it already is costs one comparison.
void AttachDC(HDC hdc, POINT origin, const Region& visible);
// The same, with the visible region worked out only when something is next drawn through the context, since most
// changes of the screen's layout come and go without that. With a rectangle, the source need give only what lies
// within it.
using VisibleSource = std::function<Region(const RECT* within)>;
void AttachDC(HDC hdc, POINT origin, VisibleSource visible);
// Gives a context the attributes and objects of a new one.
void ResetDC(HDC hdc);

// Fills `destination` with the screen pixels that lie (dx, dy) before it, as when a window moves by that much.
void MoveScreenPixels(const Region& destination, int dx, int dy);

// Draws rows of RGB colours in the nearest colours the context has, passing over kTransparentColor.
constexpr COLORREF kTransparentColor = 0xFFFFFFFF;
void DrawPicture(HDC hdc, POINT at, SIZE size, std::span<const COLORREF> colors);

// Called with the realizing context after RealizePalette has changed the hardware palette.
void SetPaletteChangeHook(std::function<void(HDC)> hook);

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_WINDOW_SUPPORT_H
