// Pens, brushes and regions, what all graphics objects have in common, and the types that own and select them.
// A context keeps what it needs of a selected object, so deleting one that is still selected is harmless.

#ifndef QUORIX_PLATFORM_GDI_OBJECTS_H
#define QUORIX_PLATFORM_GDI_OBJECTS_H

#include <utility>

#include "platform/gdi/region.h"
#include "platform/handles.h"

namespace win16 {

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) { return red | green << 8 | blue << 16; }
constexpr uint8_t GetRValue(COLORREF color) { return color & 0xFF; }
constexpr uint8_t GetGValue(COLORREF color) { return color >> 8 & 0xFF; }
constexpr uint8_t GetBValue(COLORREF color) { return color >> 16 & 0xFF; }
// Pixel `index` of a display with a palette or fixed colours.
constexpr COLORREF PALETTEINDEX(uint16_t index) { return 0x01000000 | index; }
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

enum StockBrush { WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH };
enum StockPen { WHITE_PEN = 6, BLACK_PEN, NULL_PEN };
enum StockFont { SYSTEM_FONT = 13 };
HBRUSH GetStockObject(StockBrush which);
HPEN GetStockObject(StockPen which);
HFONT GetStockObject(StockFont which);

// Width 0 is one pixel. A pen wider than one pixel is solid, with round ends and joins.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;
HPEN CreatePen(int style, int width, COLORREF color);

HBRUSH CreateSolidBrush(COLORREF color);
// Copies the bitmap's top-left 8x8 pixels. A monochrome pattern paints 0 in the text colour and 1 in the background's.
HBRUSH CreatePatternBrush(HBITMAP bitmap);

// The pixels behind a handle, to read or change; null for a dead one.
Region* RegionOf(HRGN region);

// Each returns the object it replaces. A bitmap goes only into a memory context, and into one at a time.
HPEN SelectObject(HDC hdc, HPEN pen);
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
HFONT SelectObject(HDC hdc, HFONT font);
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);

// Stock objects live on.
bool DeleteObject(HPEN pen);
bool DeleteObject(HBRUSH brush);
bool DeleteObject(HFONT font);
bool DeleteObject(HBITMAP bitmap);
bool DeleteObject(HRGN region);
bool DeleteObject(HPALETTE palette);
bool DeleteDC(HDC hdc);
inline bool DeleteObject(HDC hdc) { return DeleteDC(hdc); }

// How many objects and contexts exist, the stock ones aside.
size_t GdiObjectCount();

// Owns a graphics object or a context: `const Owned brush(CreateSolidBrush(color));`.
template <class H>
class Owned {
 public:
  Owned() = default;
  explicit Owned(H handle) : handle_(handle) {}
  Owned(Owned&& other) noexcept : handle_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Owned() { reset(); }

  H get() const { return handle_; }
  operator H() const { return handle_; }  // Implicit: it stands in for the handle.
  explicit operator bool() const { return static_cast<bool>(handle_); }

  H release() { return std::exchange(handle_, {}); }
  void reset(H handle = {}) {
    if (const H old = std::exchange(handle_, handle)) DeleteObject(old);
  }

 private:
  H handle_;
};

// Keeps a pen, brush, font or bitmap selected for a scope.
template <class H>
class Selected {
 public:
  Selected(HDC hdc, H object) : hdc_(hdc), previous_(SelectObject(hdc, object)) {}
  Selected(HDC hdc, const Owned<H>& object) : Selected(hdc, object.get()) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() { SelectObject(hdc_, previous_); }

 private:
  HDC hdc_;
  H previous_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_OBJECTS_H
