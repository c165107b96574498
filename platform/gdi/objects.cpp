/*
 * Creates pens and brushes as handles through gdi::Add, puts them into device contexts and removes
 * them again. Pens, brushes and fonts share one template that swaps a whole gdi::Selection, handle
 * and object together, in a slot of the context's attributes. Bitmaps go through the context's own
 * select instead.
 */
#include "platform/gdi/objects.h"

#include "platform/gdi/core/device_context.h"

namespace win16 {
namespace {

using gdi::Brush;

// Looks up the new object before touching the slot, so a dead context or handle leaves the old
// selection in place.
template <class T, class H>
H Select(HDC hdc, gdi::Selection<T, H> gdi::Attributes::*slot, H handle) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  gdi::Selection<T, H> next(handle);
  if (!dc || !next.object) return {};
  return std::exchange(dc->*slot, std::move(next)).handle;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_NULL) return {};
  // A negative width becomes 0, the one-pixel pen.
  return gdi::Add<HPEN>(gdi::Pen{style, std::clamp(width, 0, UINT16_MAX), color});
}

HBRUSH CreateSolidBrush(COLORREF color) { return gdi::Add<HBRUSH>(Brush{Brush::Kind::Solid, color}); }

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  const auto* source = gdi::Find<gdi::Bitmap>(bitmap);
  if (!source) return {};
  const gdi::Surface& pixels = source->surface;
  Brush brush{pixels.monochrome() ? Brush::Kind::MonochromePattern : Brush::Kind::ColorPattern};
  for (int y = 0; y < gdi::kPatternSize; ++y) {
    for (int x = 0; x < gdi::kPatternSize; ++x) {
      // The remainders repeat a bitmap smaller than the pattern: at width 3, columns 0 to 7 read
      // 0, 1, 2, 0, 1, 2, 0, 1.
      brush.pattern[y * gdi::kPatternSize + x] = pixels.get(x % pixels.width(), y % pixels.height());
    }
  }
  return gdi::Add<HBRUSH>(brush);
}

Region* RegionOf(HRGN region) { return gdi::Find<Region>(region); }

HPEN SelectObject(HDC hdc, HPEN pen) { return Select(hdc, &gdi::Attributes::pen, pen); }
HBRUSH SelectObject(HDC hdc, HBRUSH brush) { return Select(hdc, &gdi::Attributes::brush, brush); }
HFONT SelectObject(HDC hdc, HFONT font) { return Select(hdc, &gdi::Attributes::font, font); }

HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  return dc ? dc->select(bitmap) : HBITMAP{};
}

bool DeleteObject(HPEN pen) { return gdi::Remove<gdi::Pen>(pen); }
bool DeleteObject(HBRUSH brush) { return gdi::Remove<Brush>(brush); }
bool DeleteObject(HFONT font) { return gdi::Remove<gdi::Font>(font); }
bool DeleteObject(HBITMAP bitmap) { return gdi::Remove<gdi::Bitmap>(bitmap); }
bool DeleteObject(HRGN region) { return gdi::Remove<Region>(region); }
bool DeleteObject(HPALETTE palette) { return gdi::Remove<gdi::Palette>(palette); }

}  // namespace win16
