// Damage to a Windows window becomes Expose events, and clients repaint. The server itself paints only icons.

#include <array>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "server/ddx/win/drawing/contexts.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/screen/screen.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/frames.h"
#include "server/ddx/win/windows/icon_windows.h"
#include "server/ddx/win/windows/messages.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/configure.h"
#include "server/dix/windows/mapping.h"

namespace quorix {

bool ExposeInProgress = false;

namespace {

using namespace win16;

constexpr int kIconMargin = 2;

HICON dragIcon;

// The Expose window goes directly over `damaged`, or under everything for the root, and is mapped and unmapped.
// The core then exposes just what it covered.
void ExposeArea(const RECT& area, const WindowRec* damaged) {
  if (area.empty() || !ExposeWindow) return;
  ValueList place = {{CWX, area.left},
                     {CWY, area.top},
                     {CWWidth, area.width()},
                     {CWHeight, area.height()},
                     {CWStackMode, damaged ? Above : Below}};
  if (damaged) place.set(CWSibling, damaged->id);
  ConfigureWindow(*ExposeWindow, place, *serverClient);
  // With frames too: the pointer has not left its window, and must not be said to.
  const ScopedValue exposing(ExposeInProgress, true);
  MapWindow(*ExposeWindow, *serverClient);
  UnmapWindow(*ExposeWindow);
}

// The colour that the 0 bits of an icon bitmap take: paper, as near as the display has it.
COLORREF IconBackgroundPixel(HDC dc) {
  constexpr PALETTEENTRY kCream{255, 251, 240}, kSilver{192, 192, 192};
  constexpr uint16_t kCreamIndex = 246, kSilverIndex = 7, kLastIndex = 255;
  if (winTrueColor) return RGB(kCream.peRed, kCream.peGreen, kCream.peBlue);
  if (!winPaletteDevice) return PALETTEINDEX(kSilverIndex);
  const std::vector<PALETTEENTRY> palette = GetSystemPaletteEntries(dc);
  if (palette[kCreamIndex] == kCream) return PALETTEINDEX(kCreamIndex);
  return PALETTEINDEX(palette[kSilverIndex] == kSilver ? kSilverIndex : kLastIndex);
}

void DrawIconPicture(HDC dc, SIZE size, PixmapRec& picture) {
  SetTextColor(dc, IconBackgroundPixel(dc));
  SetBkColor(dc, kBlack);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, size.cx, size.cy, BitmapContext(picture.hBitmap).hdc(), 0, 0, picture.width, picture.height,
             SRCCOPY);
  const int right = size.cx - 1, bottom = size.cy - 1;
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SetROP2(dc, R2_COPYPEN);
  Polyline(dc, std::array<POINT, 5>{{{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}}});
}

PixmapRec* BackgroundOf(const WindowRec* window) {
  return window && window->backgroundState == BackgroundState::Pixmap ? window->background.pixmap.get() : nullptr;
}

PixmapRec* IconPictureOf(const WindowRec& client) {
  PixmapRec* background = BackgroundOf(IconWindowOf(client));
  return background ? background : IconPixmapOf(client);
}

void PaintIcon(HWND hwnd) {
  const WindowRec* client = FramedClientOf(hwnd);
  if (!client) return;
  WindowRec* icon = IconWindowOf(*client);
  if (icon && !BackgroundOf(icon) && icon->parent == &RootWindow() && winBorrowIconWindow(*client->parent, *icon))
    return;

  const ClassContext context(hwnd);
  if (PixmapRec* picture = IconPictureOf(*client)) {
    const RECT area = GetClientRect(hwnd);
    DrawIconPicture(context.dc, {area.width(), area.height()}, *picture);
  } else {
    DefWindowProc(hwnd, WM_ICONERASEBKGND, context.dc.value, 0);
    DrawIcon(context.dc, kIconMargin, kIconMargin, winProgramIcon);
  }
}

HICON MakeDragIcon(PixmapRec& picture) {
  const SIZE size{GetSystemMetrics(SM_CXICON) + 2 * kIconMargin, GetSystemMetrics(SM_CYICON) + 2 * kIconMargin};
  const Owned bitmap(CreateCompatibleBitmap(winClassDC, size.cx, size.cy));
  const Owned dc(CreateCompatibleDC());
  const Selected canvas(dc, bitmap);
  DrawIconPicture(dc, size, picture);
  const std::vector<uint8_t> opaque(PaddedRowBytes(size.cx, 1) * size.cy);
  return CreateIcon(size, opaque, GetBitmapBits(bitmap));
}

}  // namespace

ClassContext::ClassContext(HWND hwnd) : dc(GetDC(hwnd)), saved(dc) {
  SetViewportOrgEx(dc, 0, 0);
  SetPlaneMask(dc, ~0u);
  SelectClipRgn(dc, {});
}

RECT TakeDamage(HWND hwnd) {
  const ClassContext context(hwnd);
  const PAINTSTRUCT paint = BeginPaint(hwnd);
  EndPaint(hwnd, paint);
  return paint.rcPaint;
}

void winPrepareForExposeWindow(HWND carrier) {
  if (carrier == winRootHwnd) RestackHwnd(carrier, HWND_BOTTOM);
}

void winOnPaint(HWND hwnd) {
  winPrepareForExposeWindow(hwnd);
  const POINT origin = ClientToScreen(hwnd, {});
  const RECT damage = Moved(TakeDamage(hwnd), origin.x, origin.y);
  if (hwnd == winRootHwnd) return ExposeArea(damage, nullptr);

  const WindowRec* window = XWindowFromHwnd(hwnd);
  if (!window) return;
  if (!IsIconic(hwnd)) return ExposeArea(damage, window);
  if (const WindowRec* icon = winBorrowedIconWindow(*window)) ExposeArea(damage, icon);
  PaintIcon(hwnd);
}

HICON winOnQueryDragIcon(HWND hwnd) {
  winFreeDragIcon();
  const WindowRec* client = FramedClientOf(hwnd);
  if (PixmapRec* picture = client ? IconPictureOf(*client) : nullptr) dragIcon = MakeDragIcon(*picture);
  return dragIcon ? dragIcon : winProgramIcon;
}

void winFreeDragIcon() { DestroyIcon(std::exchange(dragIcon, {})); }

void ValidateRegionRects(WindowRec& window, const RegionRec& region) {
  if (region.empty()) return;
  const HWND hwnd = winHwndOfWindow(window);
  const POINT origin = ClientToScreen(hwnd, {});
  for (const BoxRec box : region.boxes()) ValidateRect(hwnd, Moved(RectOf(box), -origin.x, -origin.y));
}

}  // namespace quorix
