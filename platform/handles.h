// The handle types and small records that every side of the platform interface shares.
// A handle is a 16-bit table index; 0 is "none", and a dead or wrong-kind handle fails harmlessly.

#ifndef QUORIX_PLATFORM_HANDLES_H
#define QUORIX_PLATFORM_HANDLES_H

#include <compare>
#include <cstdint>

namespace win16 {

template <class Tag>
struct Handle {
  uint16_t value = 0;

  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr auto operator<=>(Handle, Handle) = default;
};

using HBITMAP = Handle<struct BitmapTag>;
using HBRUSH = Handle<struct BrushTag>;
using HCURSOR = Handle<struct CursorTag>;
using HDC = Handle<struct DeviceContextTag>;
using HFONT = Handle<struct FontTag>;
using HGLOBAL = Handle<struct GlobalMemoryTag>;
using HICON = Handle<struct IconTag>;
using HINSTANCE = Handle<struct ModuleTag>;
using HMENU = Handle<struct MenuTag>;
using HPALETTE = Handle<struct PaletteTag>;
using HPEN = Handle<struct PenTag>;
using HRGN = Handle<struct RegionTag>;
using HWND = Handle<struct WindowTag>;

using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Red in the low byte; or 0x01000000 plus a palette index.
using COLORREF = uint32_t;

struct POINT {
  int x = 0, y = 0;
  friend constexpr bool operator==(POINT, POINT) = default;
};

struct SIZE {
  int cx = 0, cy = 0;
  friend constexpr bool operator==(SIZE, SIZE) = default;
};

// Right and bottom are exclusive.
struct RECT {
  int left = 0, top = 0, right = 0, bottom = 0;

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool empty() const { return right <= left || bottom <= top; }
  constexpr bool contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

constexpr uint16_t LOWORD(LPARAM value) { return static_cast<uint16_t>(value); }
constexpr uint16_t HIWORD(LPARAM value) { return static_cast<uint16_t>(value >> 16); }
constexpr LPARAM MAKELPARAM(int low, int high) {
  return LPARAM{static_cast<uint16_t>(low)} | LPARAM{static_cast<uint16_t>(high)} << 16;
}
constexpr POINT MAKEPOINT(LPARAM value) {
  return {static_cast<int16_t>(LOWORD(value)), static_cast<int16_t>(HIWORD(value))};
}

}  // namespace win16

#endif  // QUORIX_PLATFORM_HANDLES_H
