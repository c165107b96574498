// The display layer's start, its part of a reset, and its end.

#include "server/ddx/win/screen/screen.h"

#include "include/colormap.h"
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"
#include "platform/user/windows.h"
#include "server/ddx/win/drawing/contexts.h"
#include "server/ddx/win/drawing/copies.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/images.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/screen/cursors.h"
#include "server/ddx/win/screen/palettes.h"
#include "server/ddx/win/screen/pixmaps.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/root_timer.h"
#include "server/dix/colormaps/colormaps.h"
#include "server/dix/display_hooks.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"
#include "server/mi/windows/clip_tree.h"
#include "server/mi/windows/exposures.h"
#include "server/os/color_names.h"
#include "server/os/display_hooks.h"
#include "server/os/log.h"
#include "server/os/network/driver.h"
#include "server/os/trace.h"

namespace quorix {
namespace {

constexpr int kServerClientIndex = 0;
constexpr uint8_t kScanlinePad = 32;

// Fills in the globals of screen.h and the cursor size. It has to run before winScreenInit, whose
// palette, visual and screen description are all built from them.
void MeasureDisplay(win16::HDC hdc) {
  const int planes = GetDeviceCaps(hdc, win16::PLANES);
  // A display with one plane tells its depth in bits per pixel, any other by its number of planes:
  // four planes make depth 4.
  const int bits = planes == 1 ? GetDeviceCaps(hdc, win16::BITSPIXEL) : planes;
  // Everything deeper than 8 bits is treated alike, so a 16-bit display also appears to clients as
  // depth 24.
  winTrueColor = bits > 8;
  winScreenDepth = winTrueColor ? 24 : bits;
  // All the bits of a pixel: 0xFF at depth 8, 0xFFFFFF in true colour.
  winScreenMask = (Pixel{1} << winScreenDepth) - 1;
  winPaletteDevice = !winTrueColor && GetDeviceCaps(hdc, win16::RASTERCAPS) & win16::RC_PALETTE;
  // SIZEPALETTE means something only on a palette device. The others are asked for their number of
  // fixed colours.
  const int colors = GetDeviceCaps(hdc, winPaletteDevice ? win16::SIZEPALETTE : win16::NUMCOLORS);
  winPaletteSize = winTrueColor ? 0 : colors;
  winCursorWidth = GetSystemMetrics(win16::SM_CXCURSOR);
  winCursorHeight = GetSystemMetrics(win16::SM_CYCURSOR);
}

// Starts out as the visual of a display with at most 8 bits, and replaces what differs in true
// colour.
VisualRec MakeVisual() {
  VisualRec visual{.vid = FakeClientID(kServerClientIndex),
                   .visualClass = winPaletteDevice ? PseudoColor : StaticColor,
                   .bitsPerRGBValue = 8,
                   .ColormapEntries = winPaletteSize,
                   .nplanes = winScreenDepth};
  if (!winTrueColor) return visual;
  visual.visualClass = TrueColor;
  // Here the entries count the levels of one primary, 256 for 8 bits, since winPaletteSize is 0 in
  // true colour.
  visual.ColormapEntries = 256;
  // Red is in the low byte, as in a Windows COLORREF. The offsets below are the shifts to the
  // other two: green 0x80 is pixel 0x008000.
  visual.redMask = 0x0000FF;
  visual.greenMask = 0x00FF00;
  visual.blueMask = 0xFF0000;
  visual.offsetGreen = 8;
  visual.offsetBlue = 16;
  return visual;
}

void Describe(ScreenRec& screen, win16::HDC hdc) {
  screen.width = Saturate<uint16_t>(GetDeviceCaps(hdc, win16::HORZRES));
  screen.height = Saturate<uint16_t>(GetDeviceCaps(hdc, win16::VERTRES));
  screen.mmWidth = Saturate<uint16_t>(GetDeviceCaps(hdc, win16::HORZSIZE));
  screen.mmHeight = Saturate<uint16_t>(GetDeviceCaps(hdc, win16::VERTSIZE));
  screen.rootDepth = static_cast<uint8_t>(winScreenDepth);
  screen.visuals = {MakeVisual()};
  screen.rootVisual = screen.visuals.front().vid;
  // Depth 1 serves bitmaps only and so has no visual. Windows can be made only at the root depth.
  screen.allowedDepths = {{1, {}}, {screen.rootDepth, {screen.rootVisual}}};
  screen.blackPixel = 0;
  // The highest pixel: 0xFFFFFF in true colour, the last palette index otherwise, such as 255 at
  // depth 8.
  screen.whitePixel = winScreenMask;
  screen.backingStoreSupport = Always;
}

// The size that the client proposes plays no part. For any other class, width and height stay as
// the caller passed them.
void winQueryBestSize(uint8_t sizeClass, uint16_t& width, uint16_t& height) {
  if (sizeClass == CursorShape) {
    width = static_cast<uint16_t>(winCursorWidth);
    height = static_cast<uint16_t>(winCursorHeight);
  } else if (sizeClass == TileShape || sizeClass == StippleShape) {
    width = height = 8;
  }
}

void InstallProcs(ScreenRec& screen) {
  screen.CloseScreen = [](ScreenRec&) {};
  screen.SaveScreen = [](ScreenRec&, int) { return true; };
  screen.QueryBestSize = winQueryBestSize;
  screen.GetImage = winGetImage;
  screen.ValidateTree = miValidateTree;
  screen.WindowExposures = miWindowExposures;
  screen.SendGraphicsExpose = miSendGraphicsExpose;
  screen.CreatePixmap = winCreatePixmap;
  screen.BitmapToRegion = winBitmapToRegion;
  screen.CreateGC = winCreateGC;
  winInstallWindowProcs(screen);
  winInstallCursorProcs(screen);
  winInstallColormapProcs(screen);
  miInitializeBackingStore(screen, winBSFuncs);
}

// The procedures must be in place before the colormap is made, since it is installed through one
// of them. False when the palette or the default colormap fails.
bool winScreenInit(ScreenRec& screen, win16::HDC hdc) {
  winCreateContexts();
  if (!winInitPalette()) return false;
  Describe(screen, hdc);
  InstallProcs(screen);

  screen.defColormap = FakeClientID(kServerClientIndex);
  const auto map = CreateColormap(screen.defColormap, screen.visuals.front(), winTrueColor ? AllocAll : AllocNone,
                                  kServerClientIndex);
  // On a palette display this only notes the map as the reported one. winInitPalette has just
  // cleared winPaletteHwnd, so the hardware is left alone until one of our windows gets the
  // palette.
  if (map) screen.InstallColormap(**map);
  return static_cast<bool>(map);
}

// Shared by a reset and the final end. The default palette is not freed here, because
// winInitPalette keeps using it in the next generation.
void winFreeGDIObjects() {
  winDeleteContexts();
  // The handler of activation tests this pointer before it parks the focus, so it must not outlive
  // the window.
  FocusSinkWindow = nullptr;
}

}  // namespace

void InitOutput(ScreenInfo& info) {
  // Needed only to measure and describe the display; it is released on every way out.
  const win16::Owned display(win16::CreateDC("DISPLAY"));
  MeasureDisplay(display);
  // Image pixels take a whole byte even at depth 4, and four bytes at depth 24.
  const uint8_t bitsPerPixel = winTrueColor ? 32 : 8;
  info.formats = {{1, 1, kScanlinePad}, {static_cast<uint8_t>(winScreenDepth), bitsPerPixel, kScanlinePad}};
  info.screen = std::make_unique<ScreenRec>();
  // A null screen is the only sign of failure that the caller gets.
  if (!winScreenInit(*info.screen, display)) {
    info.screen.reset();
    return;
  }
  InitLocalWMAtoms();
}

void winServerReset() {
  winFreeGDIObjects();
  // The windows of the last generation went without repainting what they covered. Without the memory for that, what
  // they covered stays until it is painted again for another reason.
  RunStep("repainting the desktop for a reset", [] { win16::InvalidateRect(win16::GetDesktopWindow()); });
  LogNoteF("Quorix Server reset %s\n\n", win16::LocalTimeText().c_str());
}

void ddxGiveUp() {
  // Destroying the windows can lead here again, and so can a fatal error on the way.
  static bool ended = false;
  // The flag is set before any work starts, so a nested call returns at once and nothing is freed
  // twice.
  if (std::exchange(ended, true)) return;
  winFreeGDIObjects();
  ClosePanner();
  winStopTimer(TimerUser::KeepRootAtBottom);
  // Realizing leaves this palette selected in winClassDC, so it goes only after winFreeGDIObjects.
  winFreePalette();
  DestroyWindow(winRootHwnd);
  DestroyWindow(winControlHwnd);
  NetDrvUnload();
  CloseCaptureFile();
  FreeColorNames();
  LogNoteF("Quorix normal termination %s\n\n", win16::LocalTimeText().c_str());
}

void AbortDDX() { ddxGiveUp(); }

uint32_t GetTimeInMillis() {
  // Taken at the first call, which therefore answers 0. The unsigned difference stays right when
  // the Windows tick wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  static const uint32_t winFirstTick = win16::GetTickCount();
  return win16::GetTickCount() - winFirstTick;
}

}  // namespace quorix
