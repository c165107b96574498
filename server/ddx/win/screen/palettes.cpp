#include "server/ddx/win/screen/palettes.h"

#include <algorithm>

#include "include/colormap.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/modules.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/screen/screen.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/dix/colormaps/colormaps.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"

namespace quorix {
namespace {

using win16::PALETTEENTRY;

// What a colormap leaves to Windows: the twenty static colours, only black and white, or nothing.
enum class winPaletteMode { KeepStatic, KeepEnds, UseAll };

struct winColormapPriv : LayerData {
  // How many entries at each end a palette cannot change. In UseAll the display driver writes those.
  size_t fixedAtEachEnd() const { return paletteMode == winPaletteMode::KeepStatic ? 10 : 1; }
  bool isFixed(size_t index) const { return index < fixedAtEachEnd() || index >= entries.size() - fixedAtEachEnd(); }

  win16::Owned<win16::HPALETTE> hPalette;
  std::vector<PALETTEENTRY> entries;
  winPaletteMode paletteMode = winPaletteMode::KeepStatic;
};

ColormapRec* defaultColormap = nullptr;
ColormapRec* winInstalledColormap = nullptr;  // The one on show; null while the server does not hold the palette.
ColormapRec* winReportedColormap = nullptr;   // The one that clients are told is installed.
win16::HWND winPaletteHwnd;
std::vector<PALETTEENTRY> systemEntriesAtStart;
win16::HINSTANCE displayDriver;
win16::DisplaySetPaletteProc* winDisplaySetPalette = nullptr;

// Null in true colour.
winColormapPriv* PaletteOf(const ColormapRec& map) { return map.displayPrivate.get<winColormapPriv>(); }

int Realize(win16::HDC hdc, win16::HPALETTE palette) {
  SelectPalette(hdc, palette, false);
  return RealizePalette(hdc);
}

// Loads a colormap's palette, and then puts back the default one through which all drawing goes.
int ShowPalette(const winColormapPriv& palette) {
  if (winPaletteHwnd) GetDC(winPaletteHwnd);
  const int changed = Realize(winClassDC, palette.hPalette);
  if (palette.paletteMode == winPaletteMode::UseAll && winDisplaySetPalette) {
    winDisplaySetPalette(0, std::span(palette.entries).first(1));
    winDisplaySetPalette(winPaletteSize - 1, std::span(palette.entries).last(1));
  }
  Realize(winClassDC, winDefaultPalette);
  return changed;
}

int winSelectColormapPalette(const winColormapPriv& palette) {
  const int use = palette.paletteMode == winPaletteMode::KeepStatic ? win16::SYSPAL_STATIC : win16::SYSPAL_NOSTATIC;
  if (!winPaletteDevice) return ShowPalette(palette);
  // Passing through the static colours also restores the two end entries, which an earlier map may have overwritten.
  const bool useChanges = SetSystemPaletteUse(winClassDC, win16::SYSPAL_STATIC) != use;
  SetSystemPaletteUse(winClassDC, use);
  if (useChanges) UnrealizeObject(palette.hPalette);
  const int changed = ShowPalette(palette);
  if (useChanges) SendMessage(win16::HWND_BROADCAST, win16::WM_SYSCOLORCHANGE);
  return changed;
}

// Answers how many palette entries changed.
int winSwitchColormap(ColormapRec& map) {
  if (winTrueColor || &map == winInstalledColormap) return 0;
  if (winInstalledColormap) TellLostMap(winInstalledColormap->mid);
  // Noted first, since realizing sends messages that may ask for this very map.
  winInstalledColormap = &map;
  const int changed = winSelectColormapPalette(*PaletteOf(map));
  TellGainedMap(map.mid);
  return changed;
}

winPaletteMode ModeFor(const ColormapRec& map) {
  if (map.isDefault) return winPaletteMode::KeepStatic;
  if (map.allAllocated) return winPaletteMode::UseAll;
  return static_cast<winPaletteMode>(std::clamp<int>(windowSettings.colorPreallocate, 0, 2));
}

// The entries that stay Windows' own become read-only cells of the server, each at its own index.
void winReserveSystemColors(ColormapRec& map, const winColormapPriv& palette) {
  if (winPaletteDevice && palette.paletteMode == winPaletteMode::UseAll) return;
  const auto wide = [](uint8_t value) { return wire::ScaledIntensity(value, 8); };
  for (Pixel index = 0; index < palette.entries.size(); ++index) {
    if (winPaletteDevice && !palette.isFixed(index)) continue;
    const PALETTEENTRY entry = palette.entries[index];
    static_cast<void>(AllocColor(map, {wide(entry.peRed), wide(entry.peGreen), wide(entry.peBlue)}, 0, index));
  }
}

// The fixed entries are taken as they were at the start, since the hardware may hold another map's colours just now.
void winInitLogPalette(winColormapPriv& palette) {
  palette.entries = GetSystemPaletteEntries(winClassDC);
  std::vector<PALETTEENTRY>& entries = palette.entries;
  for (size_t index = 0; winPaletteDevice && index < entries.size(); ++index) {
    if (palette.isFixed(index)) {
      entries[index] = systemEntriesAtStart[index];
    } else {
      entries[index].peFlags = win16::PC_RESERVED;
    }
  }
}

bool winCreateColormap(ColormapRec& map) {
  if (map.isDefault) defaultColormap = &map;
  if (winTrueColor) return true;
  auto& palette = map.displayPrivate.emplace<winColormapPriv>();
  palette.paletteMode = ModeFor(map);
  winInitLogPalette(palette);
  winReserveSystemColors(map, palette);
  palette.hPalette.reset(CreatePalette(palette.entries));
  if (map.isDefault) {
    ShowPalette(palette);
    UnrealizeObject(palette.hPalette);
  }
  return static_cast<bool>(palette.hPalette);
}

void winDestroyColormap(ColormapRec& map) {
  map.displayPrivate.reset();
  if (&map == defaultColormap) defaultColormap = nullptr;
  if (&map == winInstalledColormap) winInstalledColormap = nullptr;
  if (&map == winReportedColormap) winReportedColormap = defaultColormap;
}

void winInstallColormap(ColormapRec& map) {
  // True colour has no palette to switch, but the windows that use either map still learn of the change.
  if (winTrueColor && &map != winReportedColormap) {
    if (winReportedColormap) TellLostMap(winReportedColormap->mid);
    winReportedColormap = &map;
    TellGainedMap(map.mid);
    return;
  }
  winReportedColormap = &map;
  if (winPaletteHwnd) winSwitchColormap(map);
}

void winUninstallColormap(ColormapRec& map) {
  if (&map == winReportedColormap && defaultColormap && &map != defaultColormap) winInstallColormap(*defaultColormap);
}

std::vector<XID> winListInstalledColormaps(ScreenRec& screen) {
  return {winReportedColormap ? winReportedColormap->mid : screen.defColormap};
}

void winStoreColors(ColormapRec& map, std::span<const wire::ColorItem> items) {
  winColormapPriv* palette = PaletteOf(map);
  if (!winPaletteDevice || !palette || !palette->hPalette) return;
  const auto narrow = [](uint16_t value) { return static_cast<uint8_t>(value >> 8); };
  for (const wire::ColorItem& item : items) {
    if (item.pixel >= palette->entries.size()) continue;
    if (palette->paletteMode == winPaletteMode::KeepStatic && palette->isFixed(item.pixel)) continue;
    PALETTEENTRY& entry = palette->entries[item.pixel];
    entry = {narrow(item.red), narrow(item.green), narrow(item.blue), entry.peFlags};
  }
  AnimatePalette(palette->hPalette, 0, palette->entries);
  if (&map == winInstalledColormap) ShowPalette(*palette);
}

// Every display shows the top eight bits of each primary.
wire::Rgb winResolveColor(wire::Rgb color, const VisualRec&) {
  const auto shown = [](uint16_t value) { return wire::ScaledIntensity(value >> 8, 8); };
  return {shown(color.red), shown(color.green), shown(color.blue)};
}

// A frame of the local window manager shows the colormap of the client inside it.
ColormapRec* winColormapOfHwnd(win16::HWND hwnd) {
  const WindowRec* frame = LocalWMRunning ? XWindowFromHwnd(hwnd) : nullptr;
  const WindowRec* client = frame && frame->parent ? frame->firstChild : nullptr;
  ColormapRec* map = client ? LookupIDByType(client->colormap, RT_COLORMAP) : nullptr;
  return map ? map : winReportedColormap;
}

win16::HPALETTE CreateDefaultPalette() {
  std::vector<PALETTEENTRY> entries = systemEntriesAtStart;
  for (size_t index = 0; winPaletteDevice && index < entries.size(); ++index) {
    entries[index] = {static_cast<uint8_t>(index), 0, 0, win16::PC_EXPLICIT};
  }
  return CreatePalette(entries);
}

}  // namespace

bool winInitPalette() {
  winInstalledColormap = winReportedColormap = defaultColormap = nullptr;
  winPaletteHwnd = {};
  if (winTrueColor) return true;
  SetSystemPaletteUse(winClassDC, win16::SYSPAL_STATIC);
  if (winDefaultPalette) return true;

  systemEntriesAtStart = GetSystemPaletteEntries(winClassDC);
  winDefaultPalette = CreateDefaultPalette();
  Realize(winClassDC, winDefaultPalette);
  if (winPaletteDevice) {
    displayDriver = win16::LoadLibrary("DISPLAY");
    winDisplaySetPalette =
        win16::GetProcAddress<win16::DisplaySetPaletteProc>(displayDriver, win16::kDisplaySetPaletteOrdinal);
  }
  return static_cast<bool>(winDefaultPalette);
}

void winFreePalette() {
  DeleteObject(std::exchange(winDefaultPalette, {}));
  FreeLibrary(std::exchange(displayDriver, {}));
  winDisplaySetPalette = nullptr;
}

void winInstallColormapProcs(ScreenRec& screen) {
  screen.CreateColormap = winCreateColormap;
  screen.DestroyColormap = winDestroyColormap;
  screen.InstallColormap = winInstallColormap;
  screen.UninstallColormap = winUninstallColormap;
  screen.ListInstalledColormaps = winListInstalledColormaps;
  screen.StoreColors = winStoreColors;
  screen.ResolveColor = winResolveColor;
}

bool winRealizeColormapPalette(win16::HWND hwnd) {
  if (winTrueColor || !winReportedColormap) return false;
  winPaletteHwnd = hwnd;
  winReportedColormap = winColormapOfHwnd(hwnd);
  return winSwitchColormap(*winReportedColormap) > 0;
}

void winRealizeDefaultPalette(win16::HWND hwnd) {
  if (winTrueColor) return;
  Realize(win16::WindowDC(hwnd), winDefaultPalette);
}

void winReleaseSystemPalette(win16::WPARAM state, win16::HWND other) {
  if (state != win16::WA_INACTIVE || winTrueColor || IsServerHwnd(other)) return;
  SetSystemPaletteUse(winClassDC, win16::SYSPAL_STATIC);
  if (winInstalledColormap) TellLostMap(winInstalledColormap->mid);
  winInstalledColormap = nullptr;
  winPaletteHwnd = {};
}

}  // namespace quorix
