#include "platform/gdi/contexts.h"

#include "platform/gdi/core/device_context.h"
#include "platform/gdi/window_support.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

using gdi::Attributes;
using gdi::DeviceContext;
using gdi::FindDC;
using gdi::kDotsPerInch;

int Millimetres(int pixels) { return (pixels * 254 + kDotsPerInch * 5) / (kDotsPerInch * 10); }

HDC NewContext(DeviceContext::Kind kind) { return {gdi::AddObject(std::make_shared<DeviceContext>(kind))}; }

template <class T>
T Get(HDC hdc, T Attributes::*attribute) {
  const DeviceContext* dc = FindDC(hdc);
  return dc ? dc->*attribute : T{};
}

template <class T>
T Exchange(HDC hdc, T Attributes::*attribute, T value) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? std::exchange(dc->*attribute, value) : T{};
}

bool SetClip(HDC hdc, const Region* region) {
  DeviceContext* dc = FindDC(hdc);
  if (dc) dc->setClip(region);
  return dc != nullptr;
}

void NarrowClip(HDC hdc, const RECT& box, Region (*combine)(const Region&, const Region&)) {
  const DeviceContext* dc = FindDC(hdc);
  if (!dc) return;
  SelectClipRegion(hdc, combine(dc->clipOrEverything(), Moved(dc->toSurface(box), -dc->origin().x, -dc->origin().y)));
}

}  // namespace

HDC CreateDC(std::string_view driver) {
  return EqualsIgnoringCase(driver, "DISPLAY") ? NewContext(DeviceContext::Kind::Display) : HDC{};
}

HDC CreateCompatibleDC(HDC like) { return !like || FindDC(like) ? NewContext(DeviceContext::Kind::Memory) : HDC{}; }

bool DeleteDC(HDC hdc) { return gdi::Remove<DeviceContext>(hdc); }

int GetDeviceCaps(HDC hdc, int index) {
  if (!FindDC(hdc)) return 0;
  const gdi::Surface& screen = gdi::Screen();
  const int colors = static_cast<int>(gdi::HardwarePalette().size());
  const bool hasPalette = screen.depth() == 8;
  switch (index) {
    case HORZSIZE:
      return Millimetres(screen.width());
    case VERTSIZE:
      return Millimetres(screen.height());
    case HORZRES:
      return screen.width();
    case VERTRES:
      return screen.height();
    case BITSPIXEL:
      return screen.depth();
    case PLANES:
      return 1;
    case NUMCOLORS:
      if (hasPalette) return gdi::kStaticColorCount;
      return colors ? colors : -1;
    case RASTERCAPS:
      return hasPalette ? RC_PALETTE : 0;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kDotsPerInch;
    case SIZEPALETTE:
      return hasPalette ? colors : 0;
    default:
      return 0;
  }
}

POINT SetViewportOrgEx(HDC hdc, int x, int y) { return Exchange(hdc, &Attributes::viewportOrigin, {x, y}); }
POINT SetBrushOrg(HDC hdc, int x, int y) { return Exchange(hdc, &Attributes::brushOrigin, {x, y}); }
POINT MoveToEx(HDC hdc, int x, int y) { return Exchange(hdc, &Attributes::position, {x, y}); }
int SetROP2(HDC hdc, int rop2) {
  return rop2 >= R2_BLACK && rop2 <= R2_WHITE ? Exchange(hdc, &Attributes::rop2, rop2) : 0;
}
uint32_t SetPlaneMask(HDC hdc, uint32_t planes) { return Exchange(hdc, &Attributes::planeMask, planes); }

COLORREF SetTextColor(HDC hdc, COLORREF color) { return Exchange(hdc, &Attributes::textColor, color); }
COLORREF GetTextColor(HDC hdc) { return Get(hdc, &Attributes::textColor); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return Exchange(hdc, &Attributes::bkColor, color); }
int SetBkMode(HDC hdc, int mode) { return Exchange(hdc, &Attributes::bkMode, mode); }
int SetTextAlign(HDC hdc, int align) { return Exchange(hdc, &Attributes::textAlign, align); }
int SetPolyFillMode(HDC hdc, int mode) { return Exchange(hdc, &Attributes::polyFillMode, mode); }
int SetStretchBltMode(HDC hdc, int mode) { return Exchange(hdc, &Attributes::stretchMode, mode); }

bool SelectClipRgn(HDC hdc, HRGN region) {
  const Region* pixels = RegionOf(region);
  return (pixels || !region) && SetClip(hdc, pixels);
}

bool SelectClipRegion(HDC hdc, const Region& region) { return SetClip(hdc, &region); }
void IntersectClipRect(HDC hdc, const RECT& box) { NarrowClip(hdc, box, operator&); }
void ExcludeClipRect(HDC hdc, const RECT& box) { NarrowClip(hdc, box, operator-); }

RECT GetClipBox(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || dc->writable().empty()) return {};
  const POINT zero = dc->toSurface(POINT{});
  return Moved(dc->writable().bounds(), -zero.x, -zero.y);
}

bool SaveDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (dc) dc->save();
  return dc != nullptr;
}

bool RestoreDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc && dc->restore();
}

void AttachDC(HDC hdc, POINT origin, const Region& visible) {
  if (DeviceContext* dc = FindDC(hdc)) dc->attach(origin, visible);
}

void AttachDC(HDC hdc, POINT origin, VisibleSource visible) {
  if (DeviceContext* dc = FindDC(hdc)) dc->attach(origin, std::move(visible));
}

void ResetDC(HDC hdc) {
  if (DeviceContext* dc = FindDC(hdc)) dc->reset();
}

}  // namespace win16
