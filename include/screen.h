// The one screen: its formats and visuals, and the slots through which the core reaches the display layer.
// The backing store saves and replaces some of the slots.

#ifndef QUORIX_INCLUDE_SCREEN_H
#define QUORIX_INCLUDE_SCREEN_H

#include <memory>
#include <span>
#include <vector>

#include "include/gc.h"
#include "include/window.h"

namespace quorix {

struct ClientRec;
struct ColormapRec;

struct VisualRec {
  VisualID vid = None;
  uint8_t visualClass = StaticColor;
  int bitsPerRGBValue = 0;
  int ColormapEntries = 0;
  int nplanes = 0;
  Mask redMask = 0, greenMask = 0, blueMask = 0;
  int offsetRed = 0, offsetGreen = 0, offsetBlue = 0;
};

struct DepthRec {
  uint8_t depth = 0;
  std::vector<VisualID> vids;
};

enum class WindowPart { Background, Border };
enum class Guarantee { Nothing, VisibleAndBacking };

struct ScreenRec {
  uint16_t width = 0, height = 0, mmWidth = 0, mmHeight = 0;
  uint8_t rootDepth = 0;
  VisualID rootVisual = None;
  std::vector<DepthRec> allowedDepths;
  std::vector<VisualRec> visuals;
  XID defColormap = None;
  uint16_t minInstalledCmaps = 1, maxInstalledCmaps = 1;
  Pixel blackPixel = 0, whitePixel = 0;
  uint8_t backingStoreSupport = NotUseful;
  bool saveUnderSupport = false;
  WindowRec* root = nullptr;

  void (*CloseScreen)(ScreenRec&) = nullptr;
  void (*QueryBestSize)(uint8_t sizeClass, uint16_t& width, uint16_t& height) = nullptr;
  bool (*SaveScreen)(ScreenRec&, int on) = nullptr;
  // Fills `bits` with rows padded to 32 bits. XYPixmap takes one plane at a time.
  void (*GetImage)(DrawableRec&, int x, int y, int width, int height, uint8_t format, Mask planeMask,
                   std::span<uint8_t> bits) = nullptr;

  bool (*CreateWindow)(WindowRec&) = nullptr;
  void (*DestroyWindow)(WindowRec&) = nullptr;
  void (*PositionWindow)(WindowRec&, int x, int y) = nullptr;
  void (*ChangeWindowAttributes)(WindowRec&, Mask) = nullptr;
  void (*RealizeWindow)(WindowRec&) = nullptr;
  void (*UnrealizeWindow)(WindowRec&) = nullptr;
  void (*ValidateTree)(WindowRec& parent, WindowRec* firstChanged, ValidateKind) = nullptr;
  // Both regions are in root coordinates, and are used up.
  void (*WindowExposures)(WindowRec&, RegionRec& exposed, RegionRec* otherExposed) = nullptr;
  void (*PaintWindowBackground)(WindowRec&, const RegionRec&, WindowPart) = nullptr;
  void (*PaintWindowBorder)(WindowRec&, const RegionRec&, WindowPart) = nullptr;
  void (*CopyWindow)(WindowRec&, DDXPointRec oldOrigin, RegionRec& oldRegion) = nullptr;
  void (*ClearToBackground)(WindowRec&, int x, int y, int width, int height, bool exposures) = nullptr;
  void (*SendGraphicsExpose)(ClientRec&, const RegionRec&, XID drawable, uint8_t major, uint16_t minor) = nullptr;

  // Null when the platform refuses the size.
  std::shared_ptr<PixmapRec> (*CreatePixmap)(ScreenRec&, int width, int height, int depth) = nullptr;
  RegionRec (*BitmapToRegion)(PixmapRec&) = nullptr;
  void (*CreateGC)(GCRec&) = nullptr;

  void (*SaveDoomedAreas)(WindowRec&, RegionRec& obscured, int dx, int dy) = nullptr;
  // Answers what is left to report as exposed.
  RegionRec (*RestoreAreas)(WindowRec&, RegionRec& exposed) = nullptr;
  void (*ExposeCopy)(WindowRec& source, DrawableRec& destination, GCRec&, RegionRec& exposed, const CopyGeometry&,
                     Mask plane) = nullptr;
  // Both answer a region to expose, in root coordinates.
  RegionRec (*TranslateBackingStore)(WindowRec&) = nullptr;
  RegionRec (*ClearBackingStore)(WindowRec&, int x, int y, int width, int height, bool exposures) = nullptr;
  void (*DrawGuarantee)(WindowRec&, GCRec&, Guarantee) = nullptr;

  BoxRec (*CursorLimits)(ScreenRec&, BoxRec hotBox) = nullptr;
  void (*DisplayCursor)(CursorRec&) = nullptr;
  bool (*RealizeCursor)(CursorRec&) = nullptr;
  void (*UnrealizeCursor)(CursorRec&) = nullptr;
  void (*RecolorCursor)(CursorRec&) = nullptr;  // Shows its new colours, wherever it is shown.
  void (*SetCursorPosition)(int x, int y, bool generateEvent) = nullptr;

  bool (*CreateColormap)(ColormapRec&) = nullptr;
  void (*DestroyColormap)(ColormapRec&) = nullptr;
  void (*InstallColormap)(ColormapRec&) = nullptr;
  void (*UninstallColormap)(ColormapRec&) = nullptr;
  std::vector<XID> (*ListInstalledColormaps)(ScreenRec&) = nullptr;
  void (*StoreColors)(ColormapRec&, std::span<const wire::ColorItem>) = nullptr;
  wire::Rgb (*ResolveColor)(wire::Rgb, const VisualRec&) = nullptr;
};

struct ScreenInfo {
  uint8_t imageByteOrder = MSBFirst;
  uint8_t bitmapBitOrder = MSBFirst;
  // With both orders most significant first, the unit moves no byte of any image. But clients that compose images
  // themselves leave 32-bit pixels unswapped under a narrower unit, and so read white as cyan.
  uint8_t bitmapScanlineUnit = 32;
  uint8_t bitmapScanlinePad = 32;
  std::vector<wire::PixmapFormat> formats;
  std::unique_ptr<ScreenRec> screen;  // Null between generations.

  // 0 for a depth that the screen lacks.
  int bitsPerPixel(int depth) const {
    for (const wire::PixmapFormat& format : formats) {
      if (format.depth == depth) return format.bitsPerPixel;
    }
    return 0;
  }
};

inline ScreenInfo screenInfo;

inline ScreenRec& TheScreen() { return *screenInfo.screen; }
inline WindowRec& RootWindow() { return *TheScreen().root; }
// Window procedures also run before the first generation and between generations.
inline bool HasRootWindow() { return screenInfo.screen && TheScreen().root; }

// The bytes of one image row, padded to 32 bits.
constexpr size_t PaddedRowBytes(size_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

}  // namespace quorix

#endif  // QUORIX_INCLUDE_SCREEN_H
